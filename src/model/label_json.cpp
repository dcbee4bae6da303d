#include "model/label_json.h"

#include <cmath>

void requireFiniteNumbers(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            throw LabelJsonError("a number that is not finite cannot be stored in a label");
        return;
    case Json::value_t::object:
    case Json::value_t::array:
        for (const auto &child : value)
            requireFiniteNumbers(child);
        return;
    default:
        return;
    }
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

std::string encodeLabelJson(const Json &value) { return encode(value, -1); }

std::string encodeLabelJsonIndented(const Json &value) { return encode(value, 2); }

Json decodeLabelJson(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception &error) {
        throw LabelJsonError(std::string("label JSON cannot be read: ") + error.what());
    }
}

Json deepCopyLabelData(const Json &map)
{
    // Equivalent to an encode/decode round trip (the encoder writes the shortest text that reads
    // back to the same double), without the cost of text.
    requireFiniteNumbers(map);
    return Json(map);
}
