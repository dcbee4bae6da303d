#include "model/label_json.h"

#include <cmath>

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

Json decodeLabelJson(std::string_view text)
{
    // The reader and the tree are recursive: a document nested deeper than the limit is refused as soon as
    // the parser reaches that depth, before the stack or the tree can grow with it.
    const auto refuseDeepNesting = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= labelJsonDepthLimit)
            throw LabelJsonError(tooDeep);
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), refuseDeepNesting);
    } catch (const Json::exception &error) {
        throw LabelJsonError(std::string("label JSON cannot be read: ") + error.what());
    }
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
