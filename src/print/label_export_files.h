#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QString>

enum class LabelExportFormat { Png, Jpeg, Pdf };

// The bytes of the editor's export of a label: the PNG and JPEG pictures without print offsets, or the
// one-page PDF at the label's own offsets. Raises LabelDataTypeError or LabelExportError.
QByteArray buildLabelExportBytes(const Json &labelData, LabelExportFormat format);

// Writes the bytes whole or not at all (a failed write leaves an existing file as it was); raises
// LabelExportError("write") on failure.
void writeLabelExportFile(const QString &path, const QByteArray &bytes);
