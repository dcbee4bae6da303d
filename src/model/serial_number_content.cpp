#include "model/serial_number_content.h"

#include "model/map_readers.h"

#include <QStringList>

#include <algorithm>

static const QString defaultPrefix = QStringLiteral("123456");

static qint64 wholeNumberOr(const QString &text, qint64 fallback, qint64 lowest, qint64 highest)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return std::clamp(ok ? value : fallback, lowest, highest);
}

SerialNumberSettings readSerialNumberSettings(const Json &element)
{
    return {readText(element, "prefixCode", defaultPrefix),
            readWholeNumberText(element, "startCode", QStringLiteral("1")),
            readWholeNumberText(element, "endCode", QStringLiteral("10")),
            readWholeNumberText(element, "interval", QStringLiteral("1")),
            readWholeNumberText(element, "repeatCount", QStringLiteral("1")),
            readText(element, "suffixCode", QStringLiteral("7")),
            readText(element, "padZero", QStringLiteral("yes"))};
}

QString buildSerialNumberSequenceContent(const SerialSequenceRequest &request)
{
    const qint64 start = wholeNumberOr(request.start, 1, 1, 99);
    const qint64 end = wholeNumberOr(request.end, 10, 1, 99);
    const qint64 step = wholeNumberOr(request.interval, 1, 1, 999);
    const qint64 repeat = wholeNumberOr(request.repeatCount, 1, 1, 999);
    const auto line = [&](qint64 value) {
        const int width = request.padZero ? 2 : 1;
        return request.prefix + QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) + request.suffix;
    };
    QStringList lines;
    const bool down = end < start;
    for (qint64 value = start; down ? value >= end : value <= end; value += down ? -step : step)
        for (qint64 i = 0; i < repeat; ++i)
            lines << line(value);
    return lines.join(QLatin1Char('\n'));
}

QString applySerialPrefixChange(const QString &content, const QString &newPrefix, const QString &oldPrefix)
{
    if (!content.contains(QLatin1Char('\n')))
        return newPrefix;
    QStringList lines = content.split(QLatin1Char('\n'));
    if (!oldPrefix.isEmpty())
        for (QString &line : lines)
            if (line.startsWith(oldPrefix))
                line = newPrefix + line.mid(oldPrefix.size());
    return lines.join(QLatin1Char('\n'));
}

QString serialNumberShownText(const Json &element)
{
    const QString content = readText(element, "content");
    if (!content.isEmpty())
        return content;
    return readText(element, "prefixCode", defaultPrefix);
}

QString serialNumberMeasuredText(const Json &element)
{
    const QString content = readText(element, "content").trimmed();
    if (!content.isEmpty())
        return content;
    return readText(element, "prefixCode", defaultPrefix);
}
