#pragma once

#include "print/parallel_zlib_stream.h"
#include "print/pdf_page_format.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QRgb>

#include <memory>
#include <vector>

class QImage;

// The deflated channels of one picture, ready to be laid on a page.
struct PdfPictureStreams {
    int width = 0;
    int height = 0;
    bool coloured = false;
    QByteArray colour; // one grey or three colour channels, a zlib stream
    QByteArray alpha;  // the alpha channel as a zlib stream; empty when every pixel is opaque
};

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
    // The picture alone, for a document of several pages; same failures as finish().
    PdfPictureStreams finishPicture();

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

// A PDF of pictures, one on each page, written as the pages come: a page's picture is stored once and its
// streams can be dropped as soon as the page is added.
class PicturePdfDocument {
public:
    PicturePdfDocument();
    // A page of `page` (points, no margins, whole points as Qt writes them) with the picture drawn into
    // `pictureBox` (points from the page's top-left corner). Raises LabelExportError("pdf") for a page size
    // that is not a positive number.
    void addPage(const PdfPageFormat &page, const QRectF &pictureBox, const PdfPictureStreams &picture);
    int pageCount() const { return int(_pageObjects.size()); }
    QByteArray finish();

private:
    int _object(const QByteArray &dictionary, const QByteArray *stream = nullptr);

    QByteArray _pdf;
    QList<qsizetype> _offsets; // of object n at n - 1
    QList<int> _pageObjects;
};
