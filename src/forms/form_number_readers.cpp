/*
 * Turns the text of number fields into optional numbers, where an empty result means the entry did
 * not read. The decimal readers share parseDecimalNumber; the whole-number readers differ in that
 * readWhole refuses a number too big for 64 bits while parseWholeNumber clamps it. What an
 * unreadable entry then does is left to the caller.
 */
#include "forms/form_number_readers.h"

#include <QRegularExpression>

#include <cmath>

std::optional<double> readDecimal(const QString &text)
{
    return parseDecimalNumber(text.trimmed());
}

NumberEntry readDecimalEntry(const QString &text)
{
    return {readDecimal(text)};
}

std::optional<std::int64_t> readWhole(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<double> readToolbarMillimetres(const QString &text)
{
    static const QRegularExpression unit(QStringLiteral("\\s*mm\\s*"), QRegularExpression::CaseInsensitiveOption);
    // Needs a digit before or after the point: "5.", ".5" and "1e2" pass, a lone "." does not.
    // "1,234.5" has become "1.234.5" by then and fails.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    cleaned.remove(unit);
    if (cleaned.isEmpty() || !number.match(cleaned).hasMatch())
        return std::nullopt;
    const double value = cleaned.toDouble();
    // An entry such as "1e999" fits the pattern but overflows to infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseWholeNumber(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    // The pattern refuses a plus sign and blanks. Once it has matched, the conversion below can
    // fail only for a number out of range, which is what makes the clamping right.
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        return value;
    // Too many digits for the type: a huge number, clamped by every caller anyway.
    return text.startsWith(QLatin1Char('-')) ? INT64_MIN : INT64_MAX;
}

std::optional<double> parseDecimalNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
