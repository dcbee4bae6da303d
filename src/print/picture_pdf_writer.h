#pragma once

#include "print/parallel_zlib_stream.h"
#include "print/pdf_page_format.h"

#include <QByteArray>
#include <QRectF>
#include <QRgb>

#include <memory>
#include <vector>

class QImage;

// A one-page PDF holding one picture, written as the picture's rows arrive so that the picture itself
// never has to exist whole. Qt's PDF engine copies a picture into three channels and deflates it at its
// default level; here the rows are deflated at the fastest level on worker threads, as one grey channel while the picture
// holds no colour, with the alpha as a soft mask only where some pixel is not opaque.
class PicturePdfWriter {
public:
    PicturePdfWriter(int width, int height);
    ~PicturePdfWriter();
    PicturePdfWriter(const PicturePdfWriter &) = delete;
    PicturePdfWriter &operator=(const PicturePdfWriter &) = delete;

    // The next rows of the picture, top to bottom (ARGB32_Premultiplied, as wide as the picture).
    void addRows(const QImage &rows);
    // The document: one page of `page` (points, no margins, whole points as Qt writes them) with the picture drawn into
    // `pictureBox` (points from the page's top-left corner). Raises LabelExportError("pdf") when the rows were short or
    // deflating failed.
    QByteArray finish(const PdfPageFormat &page, const QRectF &pictureBox);

private:
    void becomeColoured();

    int _width;
    int _height;
    int _rowsAdded = 0;
    bool _coloured = false;
    bool _opaque = true;
    std::vector<QRgb> _straightRow;
    std::unique_ptr<ParallelZlibStream> _colour;
    std::unique_ptr<ParallelZlibStream> _alpha;
    QByteArray _rowBuffer;
};
