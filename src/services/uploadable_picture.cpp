/*
 * Reads a local picture for upload: path and size are checked first, then the content is read
 * once, and the very bytes that were decoded are returned.
 */
#include "services/uploadable_picture.h"

#include "model/picture_limits.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

static bool decodesAsPicture(const QByteArray &bytes)
{
    static const QByteArrayList pictureFormats{"bmp", "gif", "jpeg", "png", "webp"};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The format is told from the content before decoding, so other formats that Qt has plugins
    // for are refused without being decoded.
    if (!pictureFormats.contains(reader.format()))
        return false;
    return !reader.read().isNull();
}

std::optional<QByteArray> uploadablePictureBytes(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || info.size() > pictureDownloadMaxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was measured.
    const QByteArray bytes = file.read(pictureDownloadMaxBytes + 1);
    // The read asked for one byte more than the limit, which tells a file that is too large from
    // one exactly at the limit.
    if (file.error() != QFileDevice::NoError || bytes.size() > pictureDownloadMaxBytes || !decodesAsPicture(bytes))
        return std::nullopt;
    return bytes;
}
