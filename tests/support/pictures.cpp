/*
 * Builds picture data for tests, both readable and deliberately broken, and lays pictures out on a
 * label. The PNG builders write their chunks by hand through appendChunk, so the header can
 * promise a size that the pixel data does not deliver, or a huge picture can be made without
 * holding it in memory. The broken pictures come out as bytes, data addresses or files, which
 * picturesFailingOnRead mixes into one list that labelOfPictureGrid can place.
 */
#include "pictures.h"

#include "elements/label_picture_store.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace {

// The length counts the data alone, while the checksum covers type and data together. An empty
// IEND thus takes 12 bytes: a length of 0, four letters and the checksum.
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

QByteArray damagedPng(QSize size)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // The header and the checksums hold, so a reader learns the size and fails only when it
    // unpacks the pixels: the bytes 0x78 0x78 are no zlib header, as 30840 is not a multiple of
    // 31.
    appendChunk(png, "IDAT", QByteArray(64, 'x'));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray bmpHeaderOfSize(qint32 width, qint32 height)
{
    // 14 bytes of file header and 40 of picture header, with no pixels after them. The size is
    // merely claimed, so a test can name an enormous one at no cost.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian(quint32(bmp.size()), bmp.data() + 2);
    qToLittleEndian(quint32(bmp.size()), bmp.data() + 10); // where the pixels would start
    qToLittleEndian(quint32(40), bmp.data() + 14);         // the header's own size
    qToLittleEndian(width, bmp.data() + 18);
    qToLittleEndian(height, bmp.data() + 22);
    qToLittleEndian(quint16(1), bmp.data() + 26);  // planes
    qToLittleEndian(quint16(24), bmp.data() + 28); // bits a pixel
    return bmp;
}

QByteArray encodedPicture(const QImage &picture, const char *format, QImageIOHandler::Transformations turned)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Has to be set before write. Formats that can store an orientation keep the pixels as given
    // and record the turn; for others the writer turns the pixels themselves.
    writer.setTransformation(turned);
    writer.write(picture);
    return bytes;
}

QImage stripedPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Even columns are black and odd ones white. The cast holds because RGB32 stores each
        // pixel as one QRgb.
        for (int x = 0; x < size.width(); ++x)
            row[x] = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return picture;
}

QSize keptPictureSize(const QString &path)
{
    // Asks for the picture as needed by a box of 1 × 1, so the request itself gives the store no
    // reason to keep a large one. A null image yields 0 × 0.
    return LabelPictureStore::instance()
        .picture(path, LabelPictureWait::Background, {{QSizeF(1, 1), LabelImageFit::Contain}})
        .image.size();
}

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
    // A row takes 4096 × 4 = 16384 bytes unpacked, so 64 rows make one megabyte and 3 megabytes
    // are 192 rows. At least 1 is needed: without rows the compressed stream would never be
    // finished.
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
    // Zeroed fields make zlib use its own allocator.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::vector<Bytef> out(1 << 16);
    for (int y = 0; y < height; ++y) {
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        // A full output buffer may mean that more is waiting, so deflate runs again until it
        // leaves room; by then the row is consumed. With 65000 bytes left free, 536 are appended.
        // The last row asks for Z_FINISH, which also writes the stream's end.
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

QByteArray svgOfSize(const char *width, const char *height)
{
    // Both sizes go in as written, so a test can pass units or values that are not numbers.
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + width + "\" height=\"" + height
           + "\"><rect width=\"10\" height=\"10\"/></svg>";
}

QByteArray malformedSvg()
{
    // The rect is never closed, so the closing svg tag does not match and the XML parser stops
    // there.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>";
}

QString dataAddress(const QByteArray &png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QStringList picturesFailingOnRead(int count, int round, const QString &folder)
{
    QStringList paths;
    for (int index = 0; index < count; ++index) {
        // Index and round both enter the size, which makes each picture's content differ from the
        // others and from earlier rounds; a failure remembered for one address cannot answer for
        // another.
        const QSize size(index + 1, round + 1);
        switch (index % 3) {
        case 0: {
            QString base64 = QString::fromLatin1(QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" )"
                                                                R"(height="%2"><rect width="1" height="1"/></svg>)")
                                                     .arg(size.width())
                                                     .arg(size.height())
                                                     .toUtf8()
                                                     .toBase64());
            // "!" is outside the base64 alphabet, so strict decoding fails although the SVG inside
            // is well formed.
            base64.insert(base64.size() / 2, QLatin1Char('!'));
            paths << QStringLiteral("data:image/svg+xml;base64,") + base64;
            break;
        }
        case 1: paths << dataAddress(damagedPng(size)); break;
        default: {
            const QString path = QDir(folder).filePath(QStringLiteral("damaged-%1-%2.png").arg(round).arg(index));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(damagedPng(size));
            paths << path;
        }
        }
    }
    return paths;
}

Json labelOfPictureGrid(const QStringList &paths, const PictureGrid &grid)
{
    Json label = Json::object();
    label["width"] = grid.labelWidthMm;
    label["height"] = grid.labelHeightMm;
    label["elements"] = Json::array();
    for (int i = 0; i < paths.size(); ++i) {
        Json element = decodeLabelJson(R"({"type":"image"})");
        element["width"] = grid.side;
        element["height"] = grid.side;
        element["id"] = "picture-" + std::to_string(i);
        // Fills row by row: with 3 columns, picture 4 lands in column 1 of row 1, counted from 0.
        // The pitch runs from one left edge to the next, so the gap is the pitch less the side.
        // The column count must not be zero.
        element["x"] = grid.margin + grid.pitch.width() * (i % grid.columns);
        element["y"] = grid.margin + grid.pitch.height() * (i / grid.columns);
        element["imagePath"] = paths[i].toStdString();
        label["elements"].push_back(element);
    }
    return label;
}
