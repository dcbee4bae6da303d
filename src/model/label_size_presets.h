#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The label size presets, width × height in millimetres, in the order the size choices list them.
const QStringList &labelSizePresets();

// "40x30mm" gives "40,30"; a name outside the preset list gives none.
std::optional<QString> labelSizePresetToFilterPair(const QString &presetName);
// The pairs of the names, in the given order, joined by ";"; names giving none are left out.
QString buildLabelSizeFilterQuery(const QStringList &presetNames);
