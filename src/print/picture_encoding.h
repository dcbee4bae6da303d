#pragma once

#include <QByteArray>
#include <QRgb>

#include <png.h>

#include <vector>

class QImage;

// PNG bytes (RGBA) written as the picture's rows arrive, so that a picture drawn in bands never has to
// exist whole. Raises LabelExportError("png") when libpng refuses.
class PngRowWriter {
public:
    PngRowWriter(int width, int height);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter &) = delete;
    PngRowWriter &operator=(const PngRowWriter &) = delete;

    // The next rows, top to bottom (ARGB32_Premultiplied, as wide as the picture); they are made straight
    // a row at a time, which costs less than converting a whole band in Qt's worker threads.
    void addRows(const QImage &rows);
    // The bytes, once every row was added.
    QByteArray finish();

private:
    png_structp _png = nullptr;
    png_infop _info = nullptr;
    QByteArray _bytes;
    std::vector<QRgb> _row;
    int _height;
    int _rowsAdded = 0;
};

// PNG bytes (RGBA) of the picture; raises LabelExportError("png") when nothing could be encoded.
QByteArray encodePng(const QImage &picture);

// JPEG bytes (quality 90, three channels) of the picture laid over light grey (250, 250, 250), so its
// transparent parts become that grey; raises LabelExportError("jpeg") when nothing could be encoded.
QByteArray encodeJpegOnLightGrey(const QImage &picture);
