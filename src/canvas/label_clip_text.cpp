#include "canvas/label_clip_text.h"

#include <algorithm>

namespace {

constexpr const char *geometryKeys[] = {"x", "y", "width", "height", "rotation"};

bool hasNumericGeometry(const Json &element)
{
    return element.is_object() && std::all_of(std::begin(geometryKeys), std::end(geometryKeys), [&](const char *key) {
               const auto found = element.find(key);
               return found == element.end() || found->is_number();
           });
}

} // namespace

QString encodeLabelClipText(const std::vector<Json> &elements)
{
    Json body = Json::object();
    body["elements"] = Json::array();
    for (const Json &element : elements)
        body["elements"].push_back(element);
    return QLatin1String(labelClipPrefix) + toQString(encodeLabelJson(body));
}

std::optional<std::vector<Json>> decodeLabelClipText(const QString &text)
{
    const QLatin1String prefix(labelClipPrefix);
    if (!text.startsWith(prefix))
        return std::nullopt;
    Json body;
    try {
        body = decodeLabelJson(text.mid(prefix.size()).toStdString());
        requireFiniteNumbers(body);
    } catch (const LabelJsonError &) {
        return std::nullopt;
    }
    if (!body.is_object())
        return std::nullopt;
    const auto elements = body.find("elements");
    if (elements == body.end() || !elements->is_array())
        return std::nullopt;
    if (!std::all_of(elements->begin(), elements->end(), hasNumericGeometry))
        return std::nullopt;
    return std::vector<Json>(elements->begin(), elements->end());
}
