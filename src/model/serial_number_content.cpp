#include "model/serial_number_content.h"

#include "model/map_readers.h"

#include <QStringList>

#include <algorithm>

static qint64 wholeNumberOr(const QString &text, const QString &fallback, qint64 lowest, qint64 highest)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return std::clamp(ok ? value : fallback.toLongLong(), lowest, highest);
}

const SerialNumberSettings &serialNumberDefaults()
{
    static const SerialNumberSettings defaults{
        .prefixCode = QStringLiteral("123456"),
        .startCode = QStringLiteral("1"),
        .endCode = QStringLiteral("10"),
        .interval = QStringLiteral("1"),
        .repeatCount = QStringLiteral("1"),
        .suffixCode = QStringLiteral("7"),
        .padZero = QStringLiteral("yes"),
    };
    return defaults;
}

SerialNumberSettings readSerialNumberSettings(const Json &element)
{
    const SerialNumberSettings &defaults = serialNumberDefaults();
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
    const SerialNumberSettings &defaults = serialNumberDefaults();
    const qint64 start = wholeNumberOr(request.start, defaults.startCode, 1, 99);
    const qint64 end = wholeNumberOr(request.end, defaults.endCode, 1, 99);
    const qint64 step = wholeNumberOr(request.interval, defaults.interval, 1, 999);
    const qint64 repeat = wholeNumberOr(request.repeatCount, defaults.repeatCount, 1, 999);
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
    return readText(element, "prefixCode", serialNumberDefaults().prefixCode);
}

QString serialNumberMeasuredText(const Json &element)
{
    const QString content = readText(element, "content").trimmed();
    if (!content.isEmpty())
        return content;
    return readText(element, "prefixCode", serialNumberDefaults().prefixCode);
}
