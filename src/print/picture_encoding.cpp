#include "print/picture_encoding.h"

#include "print/label_export_error.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

QByteArray encode(const QImage &picture, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(picture) || bytes.isEmpty())
        throw LabelExportError(format);
    return bytes;
}

} // namespace

QByteArray encodePng(const QImage &picture) { return encode(picture, "png", -1); }

QByteArray encodeJpegOnLightGrey(const QImage &picture)
{
    QImage flat(picture.size(), QImage::Format_RGB888);
    if (flat.isNull())
        throw LabelExportError("jpeg");
    flat.fill(QColor(250, 250, 250));
    QPainter(&flat).drawImage(0, 0, picture);
    return encode(flat, "jpeg", 90);
}
