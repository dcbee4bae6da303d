#pragma once

#include "elements/label_image_filter_presets.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>

// The part `source` of a picture, scaled to `size` device pixels (never beyond the part's own resolution)
// and shown through the matrix. Repeated requests give the very same QImage while it is kept, so repaints
// are a plain copy and a PDF stores a repeated picture once.
QImage pictureVariant(const QImage &picture, const QRectF &source, QSize size,
                      const std::optional<ColorMatrix> &matrix);
