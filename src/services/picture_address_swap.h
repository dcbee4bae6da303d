#pragma once

#include "model/label_json.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// Local picture path (as it stands in the label) → the address its upload returned.
using PictureAddressTable = QHash<QString, QString>;

struct PictureSwap {
    bool complete = false;         // every picture that needed an upload now names an address
    Json label;                    // the given label with the addresses of the uploads that succeeded
    PictureAddressTable addresses; // every upload that succeeded, also when a later one failed
};

// Uploads the local pictures of a label (its background `bgImagePath`, then the `imagePath` of each
// image element in list order), each distinct path once, and swaps them for their addresses. Stops at
// the first failed upload. Works on its own copy of the label; the caller decides where else the
// addresses go. A reference of the wrong JSON kind raises LabelDataTypeError before any upload.
void applyHuboOssUrlsToLabelPayload(Json label, QObject *context, std::function<void(const PictureSwap &)> done);

// Raises LabelDataTypeError, as the upload would, when a picture reference of the label is of the wrong JSON kind.
void requireUploadablePictureReferences(const Json &label);

// Writes the table's addresses into the image elements of `label` whose `imagePath` is a path of the
// table; true when any changed. Entries of the wrong kind are left as they are.
bool applyImageElementAddresses(Json &label, const PictureAddressTable &addresses);
