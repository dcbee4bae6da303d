#include "print/picture_encoding.h"

#include "print/label_export_error.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <zlib.h>

#include <algorithm>
#include <bit>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

// libpng reports failures by jumping back into the function that called it, so each step sets its own
// jump target and nothing between setjmp and its return may need destruction.
bool startPng(png_structp png, png_infop info, int width, int height, QByteArray *bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, bytes, appendToBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    return true;
}

// Each row is made straight in `row` and written from there.
bool writePngRows(png_structp png, const QImage &rows, QRgb *row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < rows.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(rows.constScanLine(y));
        std::transform(pixels, pixels + rows.width(), row, [](QRgb pixel) { return qUnpremultiply(pixel); });
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    return true;
}

bool endPng(png_structp png)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, nullptr);
    return true;
}

} // namespace

PngRowWriter::PngRowWriter(int width, int height) : _row(std::max(width, 0)), _height(height)
{
    _png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    _info = _png ? png_create_info_struct(_png) : nullptr;
    if (!_info || !startPng(_png, _info, width, height, &_bytes)) {
        png_destroy_write_struct(&_png, &_info);
        throw LabelExportError("png");
    }
}

PngRowWriter::~PngRowWriter()
{
    png_destroy_write_struct(&_png, &_info);
}

void PngRowWriter::addRows(const QImage &rows)
{
    if (rows.format() != QImage::Format_ARGB32_Premultiplied || rows.width() != qsizetype(_row.size())
        || _rowsAdded + rows.height() > _height || !writePngRows(_png, rows, _row.data()))
        throw LabelExportError("png");
    _rowsAdded += rows.height();
}

QByteArray PngRowWriter::finish()
{
    if (_rowsAdded != _height || !endPng(_png) || _bytes.isEmpty())
        throw LabelExportError("png");
    return std::move(_bytes);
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
