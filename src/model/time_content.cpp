/*
 * Produces the text of a time element. Typed content ends the work at once; otherwise the clamped
 * deltas shift the clock's date, and the format picks which parts are joined. The deltas move only
 * the date, never the hour or minute.
 */
#include "model/time_content.h"

#include "model/map_readers.h"

#include <QDate>

#include <algorithm>

namespace {

int clampedDelta(const Json &element, const char *key, int limit)
{
    // Clamped as a 64-bit value before narrowing, so a stored 5000000000 becomes the limit instead
    // of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(readInteger(element, key, 0), -limit, limit));
}

int floorDiv(int value, int divisor)
{
    // Plain division rounds towards zero, which would leave month index -1 in the same year; this
    // gives -1 for -1 and for -12, and -2 for -13.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

QDate shiftedDate(const QDate &today, const TimeStampSettings &settings)
{
    // March with a delta of -5 gives index -3, carry -1 and so October of the year before.
    const int monthIndex = today.month() - 1 + settings.monthDelta;
    const int yearCarry = floorDiv(monthIndex, 12);
    const QDate firstOfMonth(today.year() + settings.yearDelta + yearCarry, monthIndex - yearCarry * 12 + 1, 1);
    // Days are added from the first, so a short month spills over: 31 January plus one month is 3
    // March in a common year.
    return firstOfMonth.addDays(today.day() - 1 + settings.dayDelta);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TimeStampSettings readTimeStampSettings(const Json &element)
{
    return {readText(element, "dateFormat", QStringLiteral("YYYY-MM-DD")), clampedDelta(element, "yearDelta", 999),
            clampedDelta(element, "monthDelta", 9999), clampedDelta(element, "dayDelta", 99999)};
}

QString formatTimeLabelElementContent(const Json &element, const Clock &clock)
{
    const QString typed = readText(element, "content").trimmed();
    if (!typed.isEmpty())
        return typed;
    const TimeStampSettings settings = readTimeStampSettings(element);
    // Read once, so date and time cannot fall on different sides of midnight.
    const QDateTime now = clock.now();
    const QDate date = shiftedDate(now.date(), settings);
    const QString year = QString::number(date.year());
    const QString month = twoDigits(date.month());
    const QString day = twoDigits(date.day());
    const QString time = twoDigits(now.time().hour()) + QLatin1Char(':') + twoDigits(now.time().minute());
    const QString &format = settings.dateFormat;
    if (format == QLatin1String("YYYY-MM"))
        return year + QLatin1Char('-') + month;
    if (format == QLatin1String("YYYY-MM-DD HH:MM"))
        return year + QLatin1Char('-') + month + QLatin1Char('-') + day + QLatin1Char(' ') + time;
    if (format == QLatin1String("YYYY-MM HH:MM"))
        return year + QLatin1Char('-') + month + QLatin1Char(' ') + time;
    if (format == QLatin1String("HH:MM"))
        return time;
    if (format == QLatin1String("DD-MM-YYYY"))
        return day + QLatin1Char('-') + month + QLatin1Char('-') + year;
    // Any format not matched above ends here as well as YYYY-MM-DD.
    return year + QLatin1Char('-') + month + QLatin1Char('-') + day;
}
