#pragma once

#include "model/label_json.h"

#include <QRectF>

#include <optional>

// Where a barcode or 2-D code element puts its symbol and its one-line caption inside its own box.
struct LabelCodeLayout {
    QRectF symbolArea;
    // Absent when the caption is hidden or the box is too short for it.
    std::optional<QRectF> captionBand;
};

// Inside a padding of 3 px the column is the caption band (font size + 5 high) above the symbol for
// `textPosition` "above", below it for any other text but "none", and the symbol alone when the caption is
// "none" or the band would leave no height for the symbol. Reads `width`, `height`, `textPosition` and
// `fontSize`; raises LabelDataTypeError for keys of the wrong JSON kind.
LabelCodeLayout labelCodeLayout(const Json &element, double defaultHeight);
