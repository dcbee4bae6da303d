#include "pictures.h"

#include <QBuffer>
#include <QImage>

QByteArray pngOfColour(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngTakingMegabytes(int megabytes, QColor colour)
{
    return pngOfColour(QSize(4096, 64 * megabytes), colour);
}

QString dataAddress(const QByteArray &png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
