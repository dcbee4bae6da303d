/*
 * Values pass from a label map to form fields in two steps: a guarded read that replaces a failed
 * value by a fallback, and a formatter that turns a number into field text. The readers share
 * guardedRead, so a damaged value is reported under its key and does not stop the form. The
 * formatters show a number that is not finite as zero.
 */
#include "forms/label_form_values.h"

#include "model/label_guard.h"
#include "model/map_readers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

template <typename Read>
auto guardedRead(const char *key, Read read)
{
    return guardedLabelStep(QStringLiteral("property form"), QStringLiteral("value of %1").arg(QLatin1String(key)),
                            read, LabelProblemRepeat::onceUntilAnother);
}

} // namespace

double formNumber(const Json &map, const char *key, double fallback)
{
    return formOptionalNumber(map, key).value_or(fallback);
}

std::optional<double> formOptionalNumber(const Json &map, const char *key)
{
    // The guard wraps an optional in another one: the outer is empty when the read failed, the
    // inner when there is no value. Both become an empty result, so the caller cannot tell them
    // apart.
    return guardedRead(key, [&] { return readOptionalNumber(map, key); }).value_or(std::nullopt);
}

std::int64_t formInteger(const Json &map, const char *key, std::int64_t fallback)
{
    return guardedRead(key, [&] { return readInteger(map, key, fallback); }).value_or(fallback);
}

bool formBool(const Json &map, const char *key)
{
    return guardedRead(key, [&] { return readBool(map, key); }).value_or(false);
}

std::optional<QString> formOptionalText(const Json &map, const char *key)
{
    return guardedRead(key, [&] { return readOptionalText(map, key); }).value_or(std::nullopt);
}

QString shownWholeNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The clamp keeps the cast inside the range of qlonglong, which ends near 9.22e18; a cast
    // beyond it is undefined. For example 2.5 gives "3" and -2.5 gives "-3".
    return QString::number(static_cast<qlonglong>(std::round(std::clamp(value, -9.0e18, 9.0e18))));
}

QString shownFixedDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(0.0, 'f', decimals);
    // With two decimals 1.256 becomes 125.6, rounds to 126 and is written as "1.26"; -0.004
    // becomes -0.4, rounds to minus zero and is written as "0.00".
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(value * scale);
    // Beyond what the scaling can hold exactly the number is written as it is.
    const double rounded = std::abs(scaled) < 1e15 ? scaled / scale : value;
    // A value that rounds to zero is written without a minus sign.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

