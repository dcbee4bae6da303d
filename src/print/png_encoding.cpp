/*
 * Encodes a picture as PNG into a memory buffer and throws when the writer fails or leaves no
 * bytes.
 */
#include "print/png_encoding.h"

#include "print/label_export_error.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray encodePng(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture) || bytes.isEmpty())
        throw LabelExportError("png");
    return bytes;
}
