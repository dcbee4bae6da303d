#pragma once

#include <QString>

// Whether two tab or file paths name the same label: both trimmed and not empty; local paths compare by
// their absolute, normalised form, "idb://" and "cloud://" addresses by their trimmed text.
bool sameLabelFilePath(const QString &a, const QString &b);

// The path of a tab or a recent entry that shows the cloud label with this id: "cloud://" and the id.
QString cloudLabelFilePath(const QString &cloudId);
