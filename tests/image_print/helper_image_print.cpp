/*
 * Builds input pictures for the image print tests and reads finished PDFs back with outside tools.
 * Pictures are written through QImage, except for the animated GIF, which is put together byte by
 * byte. The PDF readers run pdfinfo, pdftoppm or pdfimages and turn their text or PNG output into
 * Qt values; the two that yield pictures use a temporary folder that is gone when they return.
 */
#include "helper_image_print.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

// The suffix of the name decides the format, since save gets none: "trip.beach.jpg.png" is written
// as PNG.
QString writePicture(const QString &folder, const QString &name, const QImage &picture)
{
    const QString path = QDir(folder).filePath(name);
    picture.save(path);
    return path;
}

QString writePicture(const QString &folder, const QString &name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return writePicture(folder, name, picture);
}

// Red moves by 7 for a step in x and green by 13 for a step in y, both modulo 256, so neighbours
// differ. Pixel (2, 3) is (14, 39, 6).
QImage patternPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    return picture;
}

namespace {

// Packs codes of `width` bits with the lowest bit first. At width 3 the codes 4, 0, 1 give 4 + 0 +
// 64 = 0x44, and one zero bit is carried into the next byte.
void appendCodes(QByteArray &out, const QList<int> &codes, int width)
{
    QByteArray data;
    quint32 buffer = 0;
    int bits = 0;
    for (int code : codes) {
        buffer |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            data += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    // Bits left over go out in a last byte, with zeros in its upper part.
    if (bits > 0)
        data += char(buffer & 0xFF);
    // A length byte precedes each block, so a block holds at most 255 bytes; the zero after the
    // loop ends the chain.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
}

} // namespace

// Needs at least one frame. The size is taken from the first, so the others must have the same
// size.
QByteArray animatedGif(const QList<QImage> &frames, int delayCentiseconds)
{
    const QImage &first = frames.first();
    QList<QRgb> palette;
    for (const QImage &frame : frames)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!palette.contains(frame.pixel(x, y) | 0xFF000000u))
                    palette << (frame.pixel(x, y) | 0xFF000000u);
    // The header announces four colours, so a shorter palette is filled up with black; colours
    // past the fourth would be cut off.
    palette.resize(4, qRgb(0, 0, 0));
    const int w = first.width(), h = first.height();
    QByteArray gif("GIF89a");
    // Sizes are written low byte first: 300 is 0x2C, 0x01. The QByteArray operand makes + join
    // bytes; two plain chars would be added as numbers.
    gif += char(w & 0xFF) + QByteArray(1, char(w >> 8)) + char(h & 0xFF) + QByteArray(1, char(h >> 8));
    gif += char(0xF1); // global table of 4 colours
    gif += char(0);
    gif += char(0);
    for (QRgb colour : palette)
        gif += QByteArray(1, char(qRed(colour))) + char(qGreen(colour)) + char(qBlue(colour));
    gif += QByteArray::fromHex("21FF0B") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000");
    for (const QImage &frame : frames) {
        const QImage indexed = frame.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
        gif += QByteArray::fromHex("21F904") + char(0) + char(delayCentiseconds & 0xFF) + char(delayCentiseconds >> 8)
               + char(0) + char(0);
        gif += char(0x2C) + QByteArray(4, '\0') + char(w & 0xFF) + char(w >> 8) + char(h & 0xFF) + char(h >> 8)
               + char(0);
        gif += char(2); // minimum code size
        QList<int> codes;
        int sinceClear = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // With two-bit pixels, 0 to 3 are colours, 4 clears the table and 5 ends the
                // picture. Clearing before every second pixel keeps the table too small to need
                // four-bit codes, so a fixed width of 3 holds: pixels 1, 1, 2 become 4, 1, 1, 4,
                // 2, 5.
                if (sinceClear % 2 == 0)
                    codes << 4;
                codes << indexed.pixelIndex(x, y);
                ++sinceClear;
            }
        codes << 5;
        appendCodes(gif, codes, 3);
    }
    gif += char(0x3B);
    return gif;
}

// The wide page range makes pdfinfo print a line per page, such as "Page 1 size: 612 x 792 pts".
// Each match adds one size, so the length of the list is the page count.
QList<QSizeF> pdfinfoPageSizes(const QString &pdfPath)
{
    const QString info = QString::fromLocal8Bit(runTool("pdfinfo", {"-f", "1", "-l", "9999", pdfPath}).output);
    QList<QSizeF> sizes;
    static const QRegularExpression page("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts");
    for (auto it = page.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        sizes.append({match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return sizes;
}

QImage pdftoppmPage(const QString &pdfPath, int page, int dpi)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath("page");
    // With -singlefile the output is named exactly prefix.png, without a page number. If the tool
    // writes nothing, the returned image is null.
    runTool("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", "-png", pdfPath, prefix});
    return QImage(prefix + ".png");
}

QImage pdfimagesFirstPicture(const QString &pdfPath)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath("picture");
    // Looks at page one alone; pdfimages numbers its output from 000. The image is null if that
    // page holds no picture.
    runTool("pdfimages", {"-f", "1", "-l", "1", "-png", pdfPath, prefix});
    return QImage(prefix + "-000.png");
}

std::unique_ptr<ScriptedDialogs> pickingDialogs(QStringList files)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->openFilesAnswer = std::move(files);
    return dialogs;
}
