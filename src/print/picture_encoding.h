#pragma once

#include "print/parallel_zlib_stream.h"

#include <QByteArray>

#include <png.h>

class QImage;

// PNG bytes (RGBA) written as the picture's rows arrive, so that a picture drawn in bands never has to
// exist whole; the rows are deflated side by side on worker threads. Raises LabelExportError("png") when
// libpng or zlib refuses.
class PngRowWriter {
public:
    PngRowWriter(int width, int height);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter &) = delete;
    PngRowWriter &operator=(const PngRowWriter &) = delete;

    // The next rows, top to bottom (ARGB32_Premultiplied, as wide as the picture).
    void addRows(const QImage &rows);
    // Takes the memory that the first rows will need, ahead of them.
    void prepare();
    // The bytes, once every row was added.
    QByteArray finish();

private:
    png_structp _png = nullptr;
    png_infop _info = nullptr;
    QByteArray _bytes;
    ParallelZlibStream _rows;
    QByteArray _row;
    int _width;
    int _height;
    int _rowsAdded = 0;
};

// JPEG bytes (quality 90, three channels) of the picture laid over light grey (250, 250, 250), so its
// transparent parts become that grey; raises LabelExportError("jpeg") when nothing could be encoded.
QByteArray encodeJpegOnLightGrey(const QImage &picture);
