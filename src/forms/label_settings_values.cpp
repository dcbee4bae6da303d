/*
 * Turns the texts of the label settings fields into numbers and back, keeping no state between
 * calls. The readers return an empty optional for text they can't read; each function then picks
 * its own fallback and clamps, so callers get values in range whatever was typed. Preset texts go
 * through one shared splitter, used both to find a preset by size and to read a size from a text.
 */
#include "forms/label_settings_values.h"

#include "forms/form_number_readers.h"
#include "model/label_map.h"
#include "model/label_size_presets.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Splits only at a lowercase "x": "40x30mm" gives "40" and "30", while "40X30" stays one part. The
// number of parts is not checked here, so both callers test for exactly two before indexing.
QStringList presetParts(const QString &text)
{
    static const QRegularExpression unit(QStringLiteral("mm"), QRegularExpression::CaseInsensitiveOption);
    QString bare = text;
    bare.remove(unit);
    return bare.split(QLatin1Char('x'));
}

} // namespace

QString normalizeLabelPaper(const Json &label)
{
    const QString paper = labelPaper(label);
    return paper.isEmpty() ? QStringLiteral("gap") : paper;
}

int canvasDimFromCtrl(const QString &text, int fallback)
{
    const QString trimmed = text.trimmed();
    double value = fallback;
    // A whole number is tried first, and only text that fails it is read as a real, so "12.5"
    // becomes 13. The clamp works on the double, before the narrowing to int, so a huge whole
    // number ends at 999 instead of overflowing.
    if (const std::optional<std::int64_t> whole = readWhole(trimmed))
        value = double(*whole);
    else if (const std::optional<double> real = readDecimal(trimmed))
        value = double(std::lround(*real));
    return int(std::clamp(value, 10.0, 999.0));
}

QString sizePresetForSave(int widthMm, int heightMm)
{
    for (const QString &preset : labelSizePresets()) {
        const QStringList parts = presetParts(preset);
        // An unreadable part is an empty optional, which equals no int, so such a preset is
        // skipped. Width and height are compared in order: 30x40 doesn't match a 40x30 preset.
        if (parts.size() == 2 && readWhole(parts.at(0)) == widthMm && readWhole(parts.at(1)) == heightMm)
            return preset;
    }
    return QStringLiteral("%1x%2").arg(widthMm).arg(heightMm);
}

std::optional<std::pair<int, int>> sizeOfPresetText(const QString &text)
{
    const QStringList parts = presetParts(text);
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<std::int64_t> w = readWhole(parts.at(0));
    const std::optional<std::int64_t> h = readWhole(parts.at(1));
    if (!w || !h)
        return std::nullopt;
    // Clamped while still 64 bits wide, so the casts can't overflow; "5x2000" gives 10 and 999.
    return std::pair<int, int>(int(std::clamp<std::int64_t>(*w, 10, 999)), int(std::clamp<std::int64_t>(*h, 10, 999)));
}

int wholeNumberOfText(const QString &text, int fallback, int min, int max)
{
    // The fallback is clamped as well, so one outside min..max is not returned as it stands.
    return int(std::clamp<std::int64_t>(readWhole(text).value_or(fallback), min, max));
}

double offsetOfText(const QString &text, double limit, double panMm)
{
    // Clamping before the pan is subtracted changes the result: with limit 1000 and pan 50, a
    // typed 1200 counts as 1000 and gives 950, where a single clamp at the end would give 1000.
    const double typed = std::clamp(readDecimal(text).value_or(0.0), -limit, limit);
    return std::clamp(typed - panMm, -limit, limit);
}

QString offsetText(double mm)
{
    return QString::number(mm, 'f', 2);
}

QString textAfterFocusLoss(FocusLossRule rule, const QString &text)
{
    const std::optional<double> value = readDecimal(text);
    // Picks one of four outcomes by the value read from the text. An empty `inside` keeps the text
    // exactly as typed, so a columns text of "2.5" stays "2.5".
    const auto bounded = [&value, &text](double min, double max, const QString &unreadable, const QString &below,
                                         const QString &above, const std::function<QString(double)> &inside) {
        if (!value)
            return unreadable;
        if (*value < min)
            return below;
        if (*value > max)
            return above;
        return inside ? inside(*value) : text;
    };
    const auto offset = [&bounded](double limit) {
        return bounded(-limit, limit, offsetText(0), offsetText(-limit), offsetText(limit), offsetText);
    };
    switch (rule) {
    case FocusLossRule::LabelSize:
        // The bounds are tested before rounding: 999.5 is already above and gives "999", and 10.4
        // gives "10". As both bounds are whole, rounding can't leave the range.
        return bounded(10, 999, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("999"),
                       [](double v) { return QString::number(std::lround(v)); });
    case FocusLossRule::Columns:
        return bounded(1, 10, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("10"), {});
    case FocusLossRule::ColumnSpacing:
        return bounded(0, 10, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10"), {});
    case FocusLossRule::HorizontalOffset: return offset(1000);
    case FocusLossRule::VerticalOffset: return offset(700);
    }
    return text;
}
