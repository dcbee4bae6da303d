/*
 * Holds the fixed colour presets and folds one of them, together with brightness, contrast and
 * saturation, into a single matrix. Each adjustment is built as a 5 × 5 matrix, so that plain
 * multiplication chains scales and offsets alike; the last row is dropped again at the end. A
 * pixel then costs one matrix however many adjustments are active.
 */
#include "elements/label_image_filter_presets.h"

#include <QGenericMatrix>

#include <algorithm>

namespace {

// The order of the table is what names and indexOf report, so moving a row changes the index of
// its preset.
struct Preset {
    const char *name;
    ColorMatrix matrix;
};

// clang-format off
const Preset presets[] = {
    {"bw", {0.2126, 0.7152, 0.0722, 0, 0,
            0.2126, 0.7152, 0.0722, 0, 0,
            0.2126, 0.7152, 0.0722, 0, 0,
            0, 0, 0, 1, 0}},
    {"chocolate", {0.52, 0.38, 0.08, 0, 12,
                   0.28, 0.42, 0.22, 0, 8,
                   0.18, 0.28, 0.42, 0, 4,
                   0, 0, 0, 1, 0}},
    {"vintage", {0.88, 0.12, 0.02, 0, 18,
                 0.12, 0.82, 0.08, 0, 12,
                 0.06, 0.10, 0.78, 0, 8,
                 0, 0, 0, 1, 0}},
    {"film", {0.78, 0.12, 0.14, 0, 6,
              0.10, 0.82, 0.12, 0, 10,
              0.12, 0.18, 0.72, 0, 14,
              0, 0, 0, 1, 0}},
    // The saturation matrix below with the factor 1.42.
    {"vivid", {1.330708, -0.300384, -0.030324, 0, 0,
               -0.089292, 1.119616, -0.030324, 0, 0,
               -0.089292, -0.300384, 1.389676, 0, 0,
               0, 0, 0, 1, 0}},
    {"highlight", {1.08, 0, 0, 0, 22,
                   0, 1.06, 0, 0, 20,
                   0, 0, 1.04, 0, 18,
                   0, 0, 0, 1, 0}},
};

const ColorMatrix identity = {1, 0, 0, 0, 0,
                              0, 1, 0, 0, 0,
                              0, 0, 1, 0, 0,
                              0, 0, 0, 1, 0};
// clang-format on

using Matrix5 = QGenericMatrix<5, 5, double>;

// The 4 × 5 matrix with the row 0, 0, 0, 0, 1 added, so that offsets compose by multiplication.
Matrix5 square(const ColorMatrix &m)
{
    Matrix5 out; // identity
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            out(row, col) = m[row * 5 + col];
    return out;
}

Matrix5 brightnessMatrix(double brightness)
{
    // An equal shift of red, green and blue: 0.7 gives d = 0.17 and adds 43.35 to each. Alpha
    // keeps its identity row.
    const double d = std::clamp((brightness - 0.5) * 0.85, -1.0, 1.0);
    Matrix5 m;
    for (int row = 0; row < 3; ++row)
        m(row, 4) = 255 * d;
    return m;
}

Matrix5 contrastMatrix(double contrast)
{
    // Scales around the middle value 127.5, which stays put: 0.7 gives k = 1.38 and an offset of
    // -48.45, and 1.38 × 127.5 - 48.45 is 127.5 again. At 0 the formula gives 0.05, which the
    // clamp raises to 0.1.
    const double k = std::clamp((contrast - 0.5) * 1.9 + 1, 0.1, 2.6);
    Matrix5 m;
    for (int row = 0; row < 3; ++row) {
        m(row, row) = k;
        m(row, 4) = (1 - k) * 127.5;
    }
    return m;
}

Matrix5 saturationMatrix(double saturation)
{
    // 1 leaves colours alone, less pulls them towards their luminance, more pushes them away. The
    // weights add up to 1, so each row does too and greys stay as they are.
    const double f = std::clamp((saturation - 0.5) * 1.85 + 1, 0.05, 2.2);
    const double luminance[3] = {0.2126, 0.7152, 0.0722};
    Matrix5 m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m(row, col) = luminance[col] * (1 - f) + (row == col ? f : 0);
    return m;
}

} // namespace

namespace LabelImageFilterPresets {

ColorMatrix matrixFor(const QString &name)
{
    for (const Preset &preset : presets) {
        if (name == QLatin1String(preset.name))
            return preset.matrix;
    }
    return identity;
}

QStringList names()
{
    QStringList all;
    for (const Preset &preset : presets)
        all.append(QLatin1String(preset.name));
    return all;
}

std::optional<int> indexOf(const QString &name)
{
    for (int i = 0; i < int(std::size(presets)); ++i) {
        if (name == QLatin1String(presets[i].name))
            return i;
    }
    return std::nullopt;
}

ColorMatrix combinedColorMatrix(const QString &name, double brightness, double contrast, double saturation)
{
    // The rightmost matrix acts first, and the order matters: a brightness offset of 10 becomes
    // 13.8 under a contrast factor of 1.38. Nothing is clamped between the steps, so a channel
    // lifted above 255 can still be brought back by a later one.
    const Matrix5 combined = saturationMatrix(saturation) * contrastMatrix(contrast) * brightnessMatrix(brightness)
                             * square(matrixFor(name));
    ColorMatrix out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            out[row * 5 + col] = combined(row, col);
    return out;
}

} // namespace LabelImageFilterPresets
