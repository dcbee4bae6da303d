#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A 4 × 5 colour matrix in row order (red, green, blue, alpha rows; columns red, green, blue, alpha,
// offset), applied to unpremultiplied channels on the 0..255 scale.
using ColorMatrix = std::array<double, 20>;

namespace LabelImageFilterPresets {

// The matrix of a preset name ("bw", "chocolate", "vintage", "film", "vivid", "highlight"); any other
// name gives the identity.
ColorMatrix matrixFor(const QString &name);
// The six preset names in their order.
QStringList names();
// The place of a preset among the six, or none for "none" and unknown names.
std::optional<int> indexOf(const QString &name);
// The preset applied first, then brightness, then contrast, then saturation (each 0..1, 0.5 neutral).
ColorMatrix combinedColorMatrix(const QString &name, double brightness, double contrast, double saturation);

} // namespace LabelImageFilterPresets
