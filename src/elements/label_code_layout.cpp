#include "elements/label_code_layout.h"

#include "model/map_readers.h"

namespace {
constexpr double padding = 3;
constexpr double defaultWidth = 120;
constexpr double defaultFontSize = 9;
} // namespace

LabelCodeLayout labelCodeLayout(const Json &element, double defaultHeight)
{
    const double width = readNumber(element, "width", defaultWidth) - 2 * padding;
    const double height = readNumber(element, "height", defaultHeight) - 2 * padding;
    const QString position = readText(element, "textPosition", QStringLiteral("below"));
    const double band = position == QLatin1String("none") ? 0 : readNumber(element, "fontSize", defaultFontSize) + 5;
    if (band <= 0 || height - band <= 0)
        return {QRectF(padding, padding, width, height), std::nullopt};
    if (position == QLatin1String("above"))
        return {QRectF(padding, padding + band, width, height - band), QRectF(padding, padding, width, band)};
    return {QRectF(padding, padding, width, height - band), QRectF(padding, padding + height - band, width, band)};
}
