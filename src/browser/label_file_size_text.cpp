/*
 * Rounds both sides to whole millimetres, so 39.5 by 29.4 gives "40x29mm", and turns a guarded
 * step without a result into an empty text.
 */
#include "browser/label_file_size_text.h"

#include "model/label_guard.h"
#include "model/label_map.h"

#include <cmath>

QString labelFileSizeText(const Json *labelData)
{
    if (!labelData)
        return {};
    const auto text = guardedLabelStep(QStringLiteral("LabelFileSize"), QStringLiteral("size not shown"), [&] {
        return QStringLiteral("%1x%2mm")
            .arg(std::llround(labelWidthMm(*labelData)))
            .arg(std::llround(labelHeightMm(*labelData)));
    });
    return text.value_or(QString());
}
