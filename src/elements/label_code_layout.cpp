/*
 * Divides a code element's padded box between symbol and caption, leaving no gap between them.
 */
#include "elements/label_code_layout.h"

LabelCodeLayout labelCodeLayout(const QSizeF &box, const QString &textPosition, double fontSize)
{
    constexpr double padding = 3;
    const double width = box.width() - 2 * padding;
    const double height = box.height() - 2 * padding;
    const double band = textPosition == QLatin1String("none") ? 0 : fontSize + 5;
    // Covers "none" and also a font size of -5 or less.
    if (band <= 0 || height - band <= 0)
        return {QRectF(padding, padding, width, height), std::nullopt};
    if (textPosition == QLatin1String("above"))
        return {QRectF(padding, padding + band, width, height - band), QRectF(padding, padding, width, band)};
    // A 100 x 60 box at font size 12 has a band of 17: the symbol is 37 high and the caption
    // starts at 40.
    return {QRectF(padding, padding, width, height - band), QRectF(padding, padding + height - band, width, band)};
}
