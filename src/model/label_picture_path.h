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

// How a walk over a label's pictures reads an element's `type`: the upload refuses a type that is not text
// (LabelDataTypeError); every other reader passes such an element over.
enum class ElementTypeReading { Lenient, Strict };

// An entry of a label's element list that is an image element map.
bool isLabelImageElement(const Json &entry, ElementTypeReading reading);

// Calls `visit(element)` for each image element map of the label, in list order.
template <typename LabelJson, typename Visit>
void forEachLabelImageElement(LabelJson &label, ElementTypeReading reading, Visit &&visit)
{
    if (!label.is_object())
        return;
    const auto elements = label.find("elements");
    if (elements == label.end() || !elements->is_array())
        return;
    for (auto &element : *elements) {
        if (isLabelImageElement(element, reading))
            visit(element);
    }
}

// Calls `visit(map, key)` for each place a label names a picture, present or not: the label's `bgImagePath`
// first, then the `imagePath` of each image element in list order. The maps are mutable when `label` is.
template <typename LabelJson, typename Visit>
void forEachLabelPictureKey(LabelJson &label, ElementTypeReading reading, Visit &&visit)
{
    if (!label.is_object())
        return;
    visit(label, "bgImagePath");
    forEachLabelImageElement(label, reading, [&visit](auto &element) { visit(element, "imagePath"); });
}

// Makes every relative file path of the label's pictures absolute against the folder of its label file.
// Values of another kind than text are left for the readers to refuse.
void resolveLabelPicturePaths(Json &label, const QString &folder);

// The pictures a label names (its background and the picture of each image element), trimmed, each once;
// empty paths and values of another kind than text are passed over.
QSet<QString> labelPicturePaths(const Json &label);
