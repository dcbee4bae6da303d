#include "print/picture_encoding.h"

#include "print/label_export_error.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <zlib.h>

#include <algorithm>

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

// libpng reports failures by jumping back into the function that called it, so each step sets its own
// jump target and nothing between setjmp and its return may need destruction. libpng writes the
// signature, the header and the chunks; the image data is deflated here, several pieces at once.
bool startPng(png_structp png, png_infop info, int width, int height, QByteArray *bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, bytes, appendToBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    return true;
}

bool writeChunk(png_structp png, const char *name, const QByteArray &data, qsizetype from, qsizetype length)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_chunk(png, reinterpret_cast<png_const_bytep>(name),
                    reinterpret_cast<png_const_bytep>(data.constData() + from), png_size_t(length));
    return true;
}

} // namespace

// Labels are flat colours and text: unfiltered rows at the fastest level compress about as well as the
// adaptive filters do, several times faster.
PngRowWriter::PngRowWriter(int width, int height)
    : _rows(Z_BEST_SPEED, "png"), _width(std::max(width, 0)), _height(height)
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
    if (rows.format() != QImage::Format_ARGB32_Premultiplied || rows.width() != _width
        || _rowsAdded + rows.height() > _height)
        throw LabelExportError("png");
    // Each row: filter type 0 (none), then straight RGBA.
    _row.resize(1 + qsizetype(_width) * 4);
    for (int y = 0; y < rows.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(rows.constScanLine(y));
        auto *out = reinterpret_cast<uchar *>(_row.data());
        *out++ = 0;
        for (int x = 0; x < _width; ++x) {
            const QRgb pixel = qUnpremultiply(pixels[x]);
            *out++ = uchar(qRed(pixel));
            *out++ = uchar(qGreen(pixel));
            *out++ = uchar(qBlue(pixel));
            *out++ = uchar(qAlpha(pixel));
        }
        _rows.add(_row.constData(), _row.size());
    }
    _rowsAdded += rows.height();
}

void PngRowWriter::prepare()
{
    const qsizetype rowBytes = 1 + qsizetype(_width) * 4;
    _row.reserve(rowBytes);
    _rows.prepare(rowBytes * _height);
}

QByteArray PngRowWriter::finish()
{
    if (_rowsAdded != _height)
        throw LabelExportError("png");
    const QByteArray stream = _rows.finish();
    // Image data in chunks of at most a megabyte, as encoders customarily split it.
    constexpr qsizetype chunkBytes = 1024 * 1024;
    for (qsizetype from = 0; from < stream.size(); from += chunkBytes)
        if (!writeChunk(_png, "IDAT", stream, from, std::min(chunkBytes, stream.size() - from)))
            throw LabelExportError("png");
    if (!writeChunk(_png, "IEND", QByteArray(), 0, 0) || _bytes.isEmpty())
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
