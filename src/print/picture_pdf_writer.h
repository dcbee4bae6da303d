#pragma once

#include "print/parallel_zlib_stream.h"
#include "print/pdf_page_format.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QTransform>

#include <memory>
#include <vector>

class QImage;

// A picture deflated for PDF documents, which any number of documents and pages can then hold without
// drawing or deflating it again.
struct PdfPicture {
    int width = 0;
    int height = 0;
    bool coloured = false;
    bool opaque = true;
    QByteArray colour; // deflated rows of one grey or three colour channels
    QByteArray alpha;  // deflated alpha rows; unused while the picture is opaque
};

// How a picture's rows are deflated: at the fastest level, which suits drawn labels (flat colours and text compress
// nearly as well as at the default level in a fraction of the time), or at zlib's default level, which deflates a
// photograph to half the bytes the fastest level leaves, at more time.
enum class PictureDeflate { fastest, photograph };

// A one-page PDF holding one picture, written as the picture's rows arrive so that the picture itself
// never has to exist whole. Qt's PDF engine copies a picture into three channels and deflates it at its
// default level; here the rows are deflated on worker threads, as one grey channel while the picture holds no
// colour, with the alpha as a soft mask only where some pixel is not opaque.
class PicturePdfWriter {
public:
    PicturePdfWriter(int width, int height, PictureDeflate deflate = PictureDeflate::fastest);
    ~PicturePdfWriter();
    PicturePdfWriter(const PicturePdfWriter &) = delete;
    PicturePdfWriter &operator=(const PicturePdfWriter &) = delete;

    // The next rows of the picture, top to bottom, as wide as the picture: ARGB32_Premultiplied, or RGB888 (written
    // without conversion) or RGB32 for opaque rows.
    void addRows(const QImage &rows);
    // Takes the memory that the first rows will need, ahead of them (as long as they hold no colour).
    void prepare();
    // The picture, once every row was added; raises LabelExportError("pdf") when the rows were short or
    // deflating failed.
    PdfPicture finishPicture();
    // The document: one page of `page` with the picture drawn into `pictureBox` (points from the page's
    // top-left corner). Raises as finishPicture and writePicturePdf.
    QByteArray finish(const PdfPageFormat &page, const QRectF &pictureBox);

private:
    void addPremultipliedRow(const QRgb *premultiplied);
    void addRgbRow(const uchar *rgb);
    void addOpaqueRow(const QRgb *pixels);
    std::unique_ptr<ParallelZlibStream> _newStream() const;
    void addAlphaRow(const uchar *alpha);
    void becomeColoured();

    int _width;
    int _height;
    PictureDeflate _deflate;
    int _rowsAdded = 0;
    bool _coloured = false;
    std::vector<QRgb> _straightRow;
    std::unique_ptr<ParallelZlibStream> _colour;
    std::unique_ptr<ParallelZlibStream> _alpha; // none while every row was opaque
    QByteArray _rowBuffer;
    QByteArray _alphaRow;
};

// A whole picture deflated for PDF documents (PicturePdfWriter's rows all at once).
PdfPicture pdfPictureOf(const QImage &picture);

// A document of `pageCount` pages of `page` (points, no margins, written to a millionth of a point), each
// showing the picture through `pictureToPage` (from picture pixels to points from the page's top-left
// corner, y down). The picture and the page's drawing are stored once, whatever the number of pages.
// Raises LabelExportError("pdf") for a page without area or no page at all.
QByteArray writePicturePdf(const PdfPicture &picture, const PdfPageFormat &page, const QTransform &pictureToPage,
                           int pageCount);

// A PDF of pages written as they come: each picture is stored once however many pages show it, so its
// streams can be dropped as soon as the pages that show it are added.
class PicturePdfDocument {
public:
    PicturePdfDocument();
    // Stores the picture and returns its handle for addPage.
    int addPicture(const PdfPicture &picture);
    // A page of `page` (points, no margins, written to a millionth of a point) showing the picture of
    // `pictureHandle` through `pictureToPage` (from picture pixels to points from the page's top-left corner,
    // y down). Raises LabelExportError("pdf") for a page without area.
    void addPage(const PdfPageFormat &page, const QTransform &pictureToPage, int pictureHandle);
    // Places a picture into `pictureBox` (points from the page's top-left corner) of a page of its own, the page
    // in whole points as Qt's writer gives it.
    void addPage(const PdfPageFormat &page, const QRectF &pictureBox, const PdfPicture &picture);
    int pageCount() const { return int(_pageObjects.size()); }
    QByteArray finish();

private:
    int _object(const QByteArray &dictionary, const QByteArray *stream = nullptr);

    QByteArray _pdf;
    QList<qsizetype> _offsets; // of object n at n - 1
    QList<int> _pageObjects;
    QList<QSize> _pictureSizes; // by handle
    QList<int> _pictureObjects; // by handle
    // Pages that draw the same way share one drawing.
    QByteArray _lastContent;
    int _lastContentObject = 0;
};
