#pragma once

#include "elements/label_image_filter_presets.h"

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// How a picture fills its box: Cover scales it until it fills the box and cuts off the overflow (image
// elements, preset tiles); Contain scales it until it just fits, centred (label backgrounds).
enum class LabelImageFit { Cover, Contain };

// Draws the picture a path names (data address, web address or file, the path used as given) into box.
// An empty path gives a light grey box; a picture that cannot be loaded gives the grey box with a
// broken-picture mark; a web picture still loading draws nothing (LabelPictureStore::pictureSettled tells
// when to repaint). The matrix, when given, colours everything drawn.
void paintLabelImageContent(QPainter &painter, const QRectF &box, LabelImageFit fit, const QString &path,
                            const std::optional<ColorMatrix> &matrix = std::nullopt);
