/*
 * Builds a PDF in memory with one painter for the whole document: addPage sets a page's format and
 * starts it, and finish closes the painter and hands over the bytes. No page can be added after
 * finish, which releases the writer.
 */
#include "print/pdf_document_writer.h"

#include "platform/picture_memory.h"
#include "print/label_export_error.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

PdfDocumentWriter::PdfDocumentWriter()
{
    keepLargePictureMemoryForReuse();
    _buffer.open(QIODevice::WriteOnly);
    _writer = std::make_unique<QPdfWriter>(&_buffer);
    // At 72 dpi one painter unit is one point, the unit of the page format.
    _writer->setResolution(72);
    _writer->setCreator(QStringLiteral("Qembra"));
}

PdfDocumentWriter::~PdfDocumentWriter() = default;

QPainter &PdfDocumentWriter::addPage(const PdfPageFormat &format)
{
    if (!(std::isfinite(format.width) && std::isfinite(format.height) && format.width > 0 && format.height > 0))
        throw LabelExportError("pdf");
    // QPdfWriter defaults to A4 with margins and would snap a near-standard size to it: be explicit.
    const QPageSize size(QSizeF(format.width, format.height), QPageSize::Point, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    // Set before begin or newPage, since a layout applies from the next page started.
    if (!_writer->setPageLayout(layout))
        throw LabelExportError("pdf");
    if (!_painter) {
        _painter = std::make_unique<QPainter>();
        if (!_painter->begin(_writer.get()))
            throw LabelExportError("pdf");
    } else if (!_writer->newPage()) {
        throw LabelExportError("pdf");
    }
    // The painter outlives the page, so the last page's transform would otherwise carry over.
    _painter->resetTransform();
    _painter->setRenderHint(QPainter::LosslessImageRendering);
    ++_pageCount;
    return *_painter;
}

QByteArray PdfDocumentWriter::finish()
{
    // Ending the painter completes the PDF, so it precedes reading the buffer; without pages this
    // throws.
    if (!_painter || !_painter->end())
        throw LabelExportError("pdf");
    _painter.reset();
    _writer.reset();
    return _buffer.data();
}

QRectF fitPictureTopLeft(const QSizeF &picture, const QRectF &box)
{
    return {box.topLeft(), picture.scaled(box.size(), Qt::KeepAspectRatio)};
}

// A 200 by 100 picture in a 100 by 100 box at the origin becomes 100 by 50 at (0, 25).
QRectF fitPictureCentred(const QSizeF &picture, const QRectF &box)
{
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}
