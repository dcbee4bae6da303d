#include "pictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace {

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    char number[4];
    qToBigEndian(quint32(data.size()), number);
    png.append(number, 4);
    png.append(typed);
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), number);
    png.append(number, 4);
}

} // namespace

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
    // Written row by row, as the picture is one colour: a whole picture of hundreds of megabytes drawn and
    // encoded by QImage takes seconds of a loaded machine that the tests spend better on what they test.
    constexpr int width = 4096;
    const int height = 64 * megabytes;
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    std::vector<Bytef> row(1 + 4 * width); // filter "none", then the pixels
    for (int x = 0; x < width; ++x) {
        row[1 + 4 * x] = Bytef(colour.red());
        row[2 + 4 * x] = Bytef(colour.green());
        row[3 + 4 * x] = Bytef(colour.blue());
        row[4 + 4 * x] = Bytef(colour.alpha());
    }
    QByteArray pixels;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::vector<Bytef> out(1 << 16);
    for (int y = 0; y < height; ++y) {
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
            pixels.append(reinterpret_cast<const char *>(out.data()), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", pixels);
    appendChunk(png, "IEND", {});
    return png;
}

QString dataAddress(const QByteArray &png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
