#include "model/label_json.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

const char *const tooDeep = "label JSON is nested too deeply";

void requireFiniteNumbersWithin(const Json &value, int depth)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            throw LabelJsonError("a number that is not finite cannot be stored in a label");
        return;
    case Json::value_t::object:
    case Json::value_t::array:
        if (depth >= labelJsonDepthLimit)
            throw LabelJsonError(tooDeep);
        for (const auto &child : value)
            requireFiniteNumbersWithin(child, depth + 1);
        return;
    default: return;
    }
}

} // namespace

void requireFiniteNumbers(const Json &value)
{
    requireFiniteNumbersWithin(value, 0);
}

static std::string encode(const Json &value, int indent)
{
    requireFiniteNumbers(value);
    try {
        return value.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception &error) {
        throw LabelJsonError(std::string("label JSON cannot be written: ") + error.what());
    }
}

std::string encodeLabelJson(const Json &value)
{
    return encode(value, -1);
}

std::string encodeLabelJsonIndented(const Json &value)
{
    return encode(value, 2);
}

namespace {

// Builds the tree as the reader meets the values, in time linear in the text: the reader's own tree builder
// with a depth callback scans a container's members at the end of every member that is itself a container,
// and an ordered map looks for a repeated key among all members before it adds one. A document nested deeper
// than the limit is refused as soon as the reader reaches that depth, before the stack or the tree can grow
// with it.
class LabelJsonBuilder {
public:
    explicit LabelJsonBuilder(Json &root) : _root(root) {}

    bool null() { return placed(Json(nullptr)); }
    bool boolean(bool value) { return placed(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return placed(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return placed(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string &) { return placed(Json(value)); }
    bool string(std::string &value) { return placed(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return placed(Json(std::move(value))); }
    bool start_object(std::size_t) { return opened(Json::object()); }
    bool key(std::string &key)
    {
        _open.back().key = std::move(key);
        return true;
    }
    bool end_object() { return closed(); }
    bool start_array(std::size_t) { return opened(Json::array()); }
    bool end_array() { return closed(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error)
    {
        throw LabelJsonError(std::string("label JSON cannot be read: ") + error.what());
    }

private:
    using Members = Json::object_t::Container;
    // Objects with more members than this find a repeated key through an index.
    static constexpr std::size_t membersSearchedInOrder = 16;

    struct OpenContainer {
        Json *value;
        std::string key; // of the member that comes next
        std::unordered_map<std::string, std::size_t> index;
    };

    bool placed(Json &&value)
    {
        place(std::move(value));
        return true;
    }

    bool opened(Json &&container)
    {
        if (_open.size() >= std::size_t(labelJsonDepthLimit))
            throw LabelJsonError(tooDeep);
        _open.push_back({place(std::move(container)), {}, {}});
        return true;
    }

    bool closed()
    {
        _open.pop_back();
        return true;
    }

    // Puts the value into the innermost open container, or makes it the root; gives where it now lives, which
    // stays put while it is the innermost container (nothing is added to its parent meanwhile).
    Json *place(Json &&value)
    {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        OpenContainer &parent = _open.back();
        if (parent.value->is_array()) {
            Json::array_t &items = parent.value->get_ref<Json::array_t &>();
            items.push_back(std::move(value));
            return &items.back();
        }
        // The members in order, without the ordered map's search for the key on every addition.
        Members &members = parent.value->get_ref<Json::object_t &>();
        // A repeated key keeps its first place and takes the last value, as the reader's own tree does.
        if (Json *repeated = member(parent, members)) {
            *repeated = std::move(value);
            return repeated;
        }
        if (!parent.index.empty() || members.size() == membersSearchedInOrder) {
            if (parent.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    parent.index.emplace(members[i].first, i);
            parent.index.emplace(parent.key, members.size());
        }
        members.emplace_back(std::move(parent.key), std::move(value));
        return &members.back().second;
    }

    static Json *member(const OpenContainer &parent, Members &members)
    {
        if (!parent.index.empty()) {
            const auto found = parent.index.find(parent.key);
            return found == parent.index.end() ? nullptr : &members[found->second].second;
        }
        for (auto &entry : members)
            if (entry.first == parent.key)
                return &entry.second;
        return nullptr;
    }

    Json &_root;
    std::vector<OpenContainer> _open;
};

} // namespace

Json decodeLabelJson(std::string_view text)
{
    Json root;
    LabelJsonBuilder builder(root);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception &error) {
        throw LabelJsonError(std::string("label JSON cannot be read: ") + error.what());
    }
    return root;
}

bool sameLabelJson(const Json &a, const Json &b)
{
    if (a.type() != b.type() && (a.is_number_float() || b.is_number_float() || !a.is_number() || !b.is_number()))
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
            if (left.key() != right.key() || !sameLabelJson(left.value(), right.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameLabelJson(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

void reserveMembers(Json &object, std::size_t extra)
{
    if (!object.is_object())
        return;
    Json::object_t &members = object.get_ref<Json::object_t &>();
    if (members.capacity() >= members.size() + extra)
        return;
    Json::object_t grown;
    grown.reserve(members.size() + extra);
    for (auto &member : members)
        grown.emplace_back(member.first, std::move(member.second));
    members.swap(grown);
}

Json deepCopyLabelData(const Json &map)
{
    // Equivalent to an encode/decode round trip (the encoder writes the shortest text that reads
    // back to the same double), without the cost of text.
    requireFiniteNumbers(map);
    return Json(map);
}
