#pragma once

#include <QString>

// Whether two tab or file paths name the same label: both trimmed and not empty; local paths compare by
// canonicalLabelFilePath, "idb://" and "cloud://" addresses by their trimmed text.
bool sameLabelFilePath(const QString &a, const QString &b);

// The one path of a local file however it is written: absolute, normalised, and with every link resolved (a file
// not written yet, within its folder's real path), so that two names of one file compare equal.
QString canonicalLabelFilePath(const QString &path);

// The path of a tab or a recent entry that shows the cloud label with this id: "cloud://" and the id.
QString cloudLabelFilePath(const QString &cloudId);
