/*
 * Turns a label into the bytes of one export format and, as a separate step, puts such bytes into
 * a file.
 */
#include "print/label_export_files.h"

#include "print/label_export_error.h"
#include "print/label_pdf_capture.h"
#include "print/picture_encoding.h"

#include <QSaveFile>

QByteArray buildLabelExportBytes(const Json &labelData, LabelExportFormat format)
{
    switch (format) {
    case LabelExportFormat::Png: return buildLabelPngBytes(labelData);
    case LabelExportFormat::Jpeg: return encodeJpegOnLightGrey(buildLabelImage(labelData));
    case LabelExportFormat::Pdf: return buildLabelPdfBytes(labelData);
    }
    throw LabelExportError("format");
}

void writeLabelExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit() moves it to the path, so failing
    // earlier leaves the old file alone.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw LabelExportError("write");
}
