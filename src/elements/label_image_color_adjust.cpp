/*
 * Decides which colour matrix, if any, an image is shown through, and applies such a matrix to one
 * colour or a whole picture. matrixFor overlays live values on the element's settings and passes
 * the effective ones on to the presets; an empty result lets a caller skip the pixel work. Both
 * applyColorMatrix overloads go through the same per-pixel arithmetic, so a flat colour and a
 * picture pixel of equal value come out alike.
 */
#include "elements/label_image_color_adjust.h"

#include "model/image_element_map.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double neutral = 0.5;
constexpr double neutralTolerance = 0.0001;

double unitClamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

int channel(const ColorMatrix &m, int row, double r, double g, double b, double a)
{
    const double value = m[row * 5] * r + m[row * 5 + 1] * g + m[row * 5 + 2] * b + m[row * 5 + 3] * a + m[row * 5 + 4];
    // Clamped before rounding, because qRgba keeps only the low eight bits of each channel: 260
    // would wrap round to 4 instead of giving 255.
    return int(std::lround(std::clamp(value, 0.0, 255.0)));
}

QRgb applied(QRgb pixel, const ColorMatrix &m)
{
    const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel), a = qAlpha(pixel);
    return qRgba(channel(m, 0, r, g, b, a), channel(m, 1, r, g, b, a), channel(m, 2, r, g, b, a),
                 channel(m, 3, r, g, b, a));
}

} // namespace

namespace LabelImageColorAdjust {

std::optional<ColorMatrix> matrixFor(const Json &element, const std::optional<ImageBcsLiveThumb> &live)
{
    ImageSettings image = readImageSettings(element);
    if (live) {
        image.brightness = unitClamped(live->brightness());
        image.contrast = unitClamped(live->contrast());
        image.saturation = unitClamped(live->saturation());
    }
    const double b = image.effectiveBrightness();
    const double c = image.effectiveContrast();
    const double s = image.effectiveSaturation();
    const auto isNeutral = [](double value) { return std::abs(value - neutral) < neutralTolerance; };
    // Neutral values alone are not enough: with a preset chosen, the matrix is still needed.
    if (image.imageSimpleFilter == QLatin1String("none") && isNeutral(b) && isNeutral(c) && isNeutral(s))
        return std::nullopt;
    return LabelImageFilterPresets::combinedColorMatrix(image.imageSimpleFilter, b, c, s);
}

std::optional<ColorMatrix> simplePreviewMatrix(const QString &presetName)
{
    if (presetName == QLatin1String("none"))
        return std::nullopt;
    return LabelImageFilterPresets::matrixFor(presetName);
}

} // namespace LabelImageColorAdjust

QColor applyColorMatrix(const QColor &colour, const ColorMatrix &matrix)
{
    return QColor::fromRgba(applied(colour.rgba(), matrix));
}

QImage applyColorMatrix(const QImage &image, const ColorMatrix &matrix)
{
    // The matrix expects unpremultiplied channels, and this format also lets a line be read as
    // QRgb values. Writing through scanLine detaches the copy, so the caller's image stays
    // unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = applied(line[x], matrix);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
