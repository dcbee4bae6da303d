/*
 * Holds the fixed list of size names and turns chosen names into a filter text of number pairs:
 * "40x30mm" and "50x80mm" give "40,30;50,80". Names outside the list drop out on the way.
 */
#include "model/label_size_presets.h"

const QStringList &labelSizePresets()
{
    static const QStringList presets = {
        QStringLiteral("40x30mm"), QStringLiteral("50x120mm"), QStringLiteral("50x110mm"), QStringLiteral("50x100mm"),
        QStringLiteral("50x90mm"), QStringLiteral("50x80mm"),  QStringLiteral("40x40mm"),  QStringLiteral("40x50mm"),
        QStringLiteral("40x60mm"), QStringLiteral("40x70mm"),
    };
    return presets;
}

std::optional<QString> labelSizePresetToFilterPair(const QString &presetName)
{
    // The match is exact, so "40x30" or "40X30mm" ends here and the parsing below meets listed
    // names only.
    if (!labelSizePresets().contains(presetName))
        return std::nullopt;
    QString size = presetName;
    if (size.endsWith(QLatin1String("mm")))
        size.chop(2);
    const QStringList parts = size.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool widthRead = false;
    bool heightRead = false;
    const int width = parts[0].trimmed().toInt(&widthRead);
    const int height = parts[1].trimmed().toInt(&heightRead);
    if (!widthRead || !heightRead)
        return std::nullopt;
    return QStringLiteral("%1,%2").arg(width).arg(height);
}

QString buildLabelSizeFilterQuery(const QStringList &presetNames)
{
    QStringList pairs;
    for (const QString &name : presetNames)
        if (const auto pair = labelSizePresetToFilterPair(name))
            pairs.append(*pair);
    // When no name gives a pair, the result is an empty string.
    return pairs.join(QLatin1Char(';'));
}
