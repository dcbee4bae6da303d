/*
 * Sends diagnostic lines, unquoted, to the trace category or the default info log, and formats
 * reals for them.
 */
#include "print/print_log.h"

#include "platform/trace_log.h"

#include <QDebug>

#include <array>
#include <charconv>
#include <cmath>

void printLogLine(const QString &line)
{
    qCInfo(qembraTrace).noquote() << line;
}

void printNoticeLine(const QString &line)
{
    qInfo().noquote() << line;
}

QString logReal(double value)
{
    // Taken first: to_chars would write inf or nan, and the step below would append ".0" to it.
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
               : value > 0       ? QStringLiteral("Infinity")
                                 : QStringLiteral("-Infinity");
    // Room for the longest fixed form of a double, under 330 characters, so the conversion cannot
    // run out of space.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}
