#pragma once

#include "elements/label_image_filter_presets.h"
#include "model/image_bcs_live_thumb.h"
#include "model/label_json.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace LabelImageColorAdjust {

// The matrix an image element's picture is shown through, or none when it is shown as it is. A live
// adjustment replaces the stored brightness, contrast and saturation; the stored offsets still apply.
std::optional<ColorMatrix> matrixFor(const Json &element, const std::optional<ImageBcsLiveThumb> &live = {});
// The preset alone, as its tile in the image form shows it; none for "none".
std::optional<ColorMatrix> simplePreviewMatrix(const QString &presetName);

} // namespace LabelImageColorAdjust

// The colour or picture under the matrix, channels clamped to 0..255.
QColor applyColorMatrix(const QColor &colour, const ColorMatrix &matrix);
QImage applyColorMatrix(const QImage &image, const ColorMatrix &matrix);
