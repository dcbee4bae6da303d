#pragma once

#include "print/pdf_page_format.h"

#include <QBuffer>
#include <QByteArray>
#include <QRectF>

#include <memory>

class QImage;
class QPainter;
class QPdfWriter;

// A PDF built in memory. Every page has exactly the size asked for and no margins, painter units are
// points with the origin at the page's top-left corner, and pictures are stored losslessly (barcodes
// must stay sharp). Drawing the very same QImage on several pages stores it once.
// Qt writes page sizes in whole points, so a page may be up to half a point smaller or larger.
class PdfDocumentWriter {
public:
    PdfDocumentWriter();
    ~PdfDocumentWriter();
    PdfDocumentWriter(const PdfDocumentWriter &) = delete;
    PdfDocumentWriter &operator=(const PdfDocumentWriter &) = delete;

    // Starts the next page; raises LabelExportError("pdf") for a size the writer refuses.
    QPainter &addPage(const PdfPageFormat &format);
    int pageCount() const { return _pageCount; }
    // Ends the document and returns its bytes; raises LabelExportError("pdf") when writing failed.
    QByteArray finish();

private:
    QBuffer _buffer;
    std::unique_ptr<QPdfWriter> _writer;
    std::unique_ptr<QPainter> _painter;
    int _pageCount = 0;
};

// The largest rectangle with the picture's proportions inside the box, at the box's top-left corner.
QRectF fitPictureTopLeft(const QSizeF &picture, const QRectF &box);
// The picture scaled to fit the box, kept in proportion, in the box's centre.
QRectF fitPictureCentred(const QSizeF &picture, const QRectF &box);
