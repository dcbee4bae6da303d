#pragma once

#include "elements/label_image_filter_presets.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>
#include <optional>

// The part `source` of a picture, scaled to `size` device pixels (never beyond the part's own resolution)
// and shown through the matrix. Repeated requests give the very same QImage while it is kept, so repaints
// are a plain copy and a PDF stores a repeated picture once.
QImage pictureVariant(const QImage &picture, const QRectF &source, QSize size,
                      const std::optional<ColorMatrix> &matrix);

// A variant to draw: the part of the picture that `image` shows, in fractions of the picture's width and height
// (so that a variant of one decode of a picture can stand in for another decode of it).
struct ShownPictureVariant {
    QImage image;
    QRectF part;
};

// For a paint that must not stall: the variant when it is kept or quick to make (a small part, or a new
// matrix on a part already scaled). Otherwise the part is scaled on a worker thread, `ready` is called on
// this thread once it is kept, and meanwhile the variant last made under the same `standIn` (one picture,
// whatever size it was decoded at) stands in (a zoom or a resize shows the old sharpness, not nothing), or none
// when there is none.
std::optional<ShownPictureVariant> pictureVariantWhenReady(const QImage &picture, const QRectF &source, QSize size,
                                                           const std::optional<ColorMatrix> &matrix, quint64 standIn,
                                                           std::function<void()> ready);
// No part is being scaled on a worker thread.
bool pictureScalingsIdle();
