#include "print/picture_encoding.h"

#include "print/label_export_error.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <png.h>
#include <zlib.h>

#include <bit>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

// The rows of an ARGB32 picture as 8-bit RGBA. libpng reports failures by jumping back here, so
// nothing between setjmp and the end may need destruction. False when libpng refused.
bool writePngRows(png_structp png, png_infop info, const QImage &picture, QByteArray *bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, bytes, appendToBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Labels are flat colours and text: unfiltered rows at the fastest level compress about as well
    // as the adaptive filters do, several times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    // ARGB32 pixels are 0xAARRGGBB words: libpng reorders them while writing, no copy needed.
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

} // namespace

QByteArray encodePng(const QImage &picture)
{
    if (picture.isNull())
        throw LabelExportError("png");
    const QImage straight =
        picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    QByteArray bytes;
    const bool written = info && writePngRows(png, info, straight, &bytes);
    png_destroy_write_struct(&png, &info);
    if (!written || bytes.isEmpty())
        throw LabelExportError("png");
    return bytes;
}

QByteArray encodeJpegOnLightGrey(const QImage &picture)
{
    QImage flat(picture.size(), QImage::Format_RGB888);
    if (flat.isNull())
        throw LabelExportError("jpeg");
    flat.fill(QColor(250, 250, 250));
    QPainter(&flat).drawImage(0, 0, picture);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(flat))
        throw LabelExportError("jpeg");
    return bytes;
}
