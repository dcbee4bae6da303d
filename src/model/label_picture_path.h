#pragma once

#include "model/label_json.h"

#include <QSet>
#include <QString>

// The kinds of picture path a label names (`imagePath` of image elements, `bgImagePath`).

// A web picture: the path, trimmed, starts with "http://" or "https://" (any case).
bool labelImagePathIsRemote(const QString &path);
// A data address: the path, trimmed, starts with "data:image" (any case).
bool labelImagePathIsDataAddress(const QString &path);
// A local file that is named relative to some folder: such a path means nothing without the folder of
// the label file it came from, and is never read against the working folder.
bool labelImagePathIsRelativeFile(const QString &path);

// Makes every relative file path of the label's pictures absolute against the folder of its label file.
// Values of another kind than text are left for the readers to refuse.
void resolveLabelPicturePaths(Json &label, const QString &folder);

// The pictures a label names (its background and the picture of each image element), trimmed, each once;
// empty paths and values of another kind than text are passed over.
QSet<QString> labelPicturePaths(const Json &label);
