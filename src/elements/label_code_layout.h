#pragma once

#include <QRectF>
#include <QString>

#include <optional>

// Where a barcode or 2-D code element puts its symbol and its one-line caption inside its own box.
struct LabelCodeLayout {
    QRectF symbolArea;
    // Absent when the caption is hidden or the box is too short for it.
    std::optional<QRectF> captionBand;
};

// Inside a padding of 3 px the column is the caption band (font size + 5 high) above the symbol for the
// text position "above", below it for any other text but "none", and the symbol alone when the caption is
// "none" or the band would leave no height for the symbol.
LabelCodeLayout labelCodeLayout(const QSizeF &box, const QString &textPosition, double fontSize);
