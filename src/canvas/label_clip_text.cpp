/*
 * Writes copied elements as prefixed JSON text and reads such text back. Decoding narrows step by
 * step: prefix, size, JSON syntax, finite numbers, shape, then the geometry of each element; a
 * single failure gives no clip at all, so callers do not see a partial one.
 */
#include "canvas/label_clip_text.h"

#include "model/label_limits.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char *geometryKeys[] = {"x", "y", "width", "height", "rotation"};

bool hasNumericGeometry(const Json &element)
{
    return element.is_object() && std::all_of(std::begin(geometryKeys), std::end(geometryKeys), [&](const char *key) {
               const auto found = element.find(key);
               // A missing key passes, a present one of another kind, null included, does not.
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

bool isLabelClipText(const QString &text)
{
    return text.startsWith(QLatin1String(labelClipPrefix));
}

bool labelClipTextPastLimit(const QString &text)
{
    // The cap of label files: every UTF-16 unit is at least one byte of the JSON text.
    return text.size() - qsizetype(std::size(labelClipPrefix) - 1) > labelTextMaxBytes;
}

std::optional<std::vector<Json>> decodeLabelClipText(const QString &text)
{
    if (!isLabelClipText(text) || labelClipTextPastLimit(text))
        return std::nullopt;
    const QByteArray bodyBytes = QStringView(text).mid(qsizetype(std::size(labelClipPrefix) - 1)).toUtf8();
    // The first limit counted UTF-16 units; a character such as é is one unit but two bytes in
    // UTF-8, so the real byte count is checked again.
    if (bodyBytes.size() > labelTextMaxBytes)
        return std::nullopt;
    Json body;
    try {
        body = decodeLabelJson(std::string_view(bodyBytes.constData(), std::size_t(bodyBytes.size())));
        requireFiniteNumbers(body);
    } catch (const LabelJsonError &) {
        // Bad JSON and numbers that are not finite both end here; exceptions of other types pass
        // on to the caller.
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
