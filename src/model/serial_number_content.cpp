/*
 * Supplies a serial number's default settings, reads them from an element's JSON, and expands a
 * sequence request into content with one line per label text. The same defaults fill missing keys,
 * stand in for absent sequence inputs and give the text shown while an element has no content.
 * Changing a prefix later works on the built text itself, without building the sequence again.
 */
#include "model/serial_number_content.h"

#include "model/map_readers.h"

#include <QStringList>

#include <algorithm>

namespace {

// The whole-number settings a new serial number starts with, and what a sequence input that is none reads as.
constexpr qint64 defaultStart = 1;
constexpr qint64 defaultEnd = 10;
constexpr qint64 defaultInterval = 1;
constexpr qint64 defaultRepeatCount = 1;

qint64 wholeNumberOr(std::optional<qint64> value, qint64 fallback, qint64 lowest, qint64 highest)
{
    // The fallback covers only an absent value; one that is present but out of range goes to the
    // nearest limit, so a start of 0 becomes 1.
    return std::clamp(value.value_or(fallback), lowest, highest);
}

} // namespace

const SerialNumberSettings &serialNumberDefaults()
{
    static const SerialNumberSettings defaults{
        .prefixCode = QStringLiteral("123456"),
        .startCode = QString::number(defaultStart),
        .endCode = QString::number(defaultEnd),
        .interval = QString::number(defaultInterval),
        .repeatCount = QString::number(defaultRepeatCount),
        .suffixCode = QStringLiteral("7"),
        .padZero = QStringLiteral("yes"),
    };
    return defaults;
}

SerialNumberSettings readSerialNumberSettings(const Json &element)
{
    const SerialNumberSettings &defaults = serialNumberDefaults();
    // Filled by position: the order must stay that of the named fields in serialNumberDefaults().
    return {readText(element, "prefixCode", defaults.prefixCode),
            readWholeNumberText(element, "startCode", defaults.startCode),
            readWholeNumberText(element, "endCode", defaults.endCode),
            readWholeNumberText(element, "interval", defaults.interval),
            readWholeNumberText(element, "repeatCount", defaults.repeatCount),
            readText(element, "suffixCode", defaults.suffixCode),
            readText(element, "padZero", defaults.padZero)};
}

QString buildSerialNumberSequenceContent(const SerialSequenceRequest &request)
{
    // Both ends stay within 1 to 99, which is why padding to two digits below lines up every
    // number.
    const qint64 start = wholeNumberOr(request.start, defaultStart, 1, 99);
    const qint64 end = wholeNumberOr(request.end, defaultEnd, 1, 99);
    const qint64 step = wholeNumberOr(request.interval, defaultInterval, 1, 999);
    const qint64 repeat = wholeNumberOr(request.repeatCount, defaultRepeatCount, 1, 999);
    const auto line = [&](qint64 value) {
        // With padding 7 becomes "07"; a width of 1 leaves it "7".
        const int width = request.padZero ? 2 : 1;
        return request.prefix + QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) + request.suffix;
    };
    QStringList lines;
    const bool down = end < start;
    // From 1 to 10 by 4 gives 1, 5, 9: the end is used only when a step lands on it. From 5 to 1
    // by 2 counts down 5, 3, 1. A step of at least 1 makes the loop end.
    for (qint64 value = start; down ? value >= end : value <= end; value += down ? -step : step)
        for (qint64 i = 0; i < repeat; ++i)
            lines << line(value);
    return lines.join(QLatin1Char('\n'));
}

QString applySerialPrefixChange(const QString &content, const QString &newPrefix, const QString &oldPrefix)
{
    // Content of a single line is replaced whole by the new prefix, number and suffix included.
    if (!content.contains(QLatin1Char('\n')))
        return newPrefix;
    QStringList lines = content.split(QLatin1Char('\n'));
    // Every string starts with an empty one, so without this test the new prefix would be put
    // before each line. Lines that do not begin with the old prefix stay as they are.
    if (!oldPrefix.isEmpty())
        for (QString &line : lines)
            if (line.startsWith(oldPrefix))
                line = newPrefix + line.mid(oldPrefix.size());
    return lines.join(QLatin1Char('\n'));
}

QString serialNumberShownText(const Json &element)
{
    // Content of spaces alone counts as content here, unlike in serialNumberMeasuredText().
    const QString content = readText(element, "content");
    if (!content.isEmpty())
        return content;
    return readText(element, "prefixCode", serialNumberDefaults().prefixCode);
}

QString serialNumberMeasuredText(const Json &element)
{
    // Trimmed before the test, so blank content is measured as the prefix, and outer spaces or
    // line breaks add nothing to the size.
    const QString content = readText(element, "content").trimmed();
    if (!content.isEmpty())
        return content;
    return readText(element, "prefixCode", serialNumberDefaults().prefixCode);
}
