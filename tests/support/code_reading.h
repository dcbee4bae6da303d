#pragma once

#include "model/label_json.h"

#include <QImage>
#include <QRect>
#include <QString>

// What ZXing's reader finds in one region of a picture: the text (empty when nothing was read), the symbology
// name as ZXing writes it and the error-correction level it reports.
struct ReadSymbol {
    QString text;
    QString format;
    QString ecLevel;
};

// Reads one symbol from `region` of `image` (the whole image when the region is empty). ZXing 1.4 can abort
// when one picture holds several 1-D codes, so callers give each code its own region.
ReadSymbol readSymbol(const QImage &image, const QRect &region = {});

// An element painted through the shared dispatch at `scale`, with a white quiet zone of 40 px all round.
QImage paintedForReading(const Json &element, double scale = 2);

// Bounding box of the inked pixels (isInked of painting.h).
QRect inkBounds(const QImage &image);

// An element map of `type` with the keys of the JSON object text `keys` and an id.
Json elementMap(const char *type, const char *keys);
