#include "print/pdf_rasteriser.h"

#include "platform/picture_memory.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

#include <algorithm>
#include <cmath>

namespace {

// A PDF read from bytes; Qt PDF reads from the buffer for as long as the document lives.
class LoadedPdf {
public:
    explicit LoadedPdf(const QByteArray &pdf) : _bytes(pdf), _device(&_bytes)
    {
        // Each page rendered is a picture of tens of megabytes: the next page takes the memory the last one left.
        keepLargePictureMemoryForReuse();
        _device.open(QIODevice::ReadOnly);
        _document.load(&_device);
        if (_document.status() != QPdfDocument::Status::Ready)
            throw PrintingServiceError("the PDF cannot be read");
    }

    QPdfDocument &document() { return _document; }

private:
    QByteArray _bytes;
    QBuffer _device;
    QPdfDocument _document; // last, so that it closes before its buffer goes
};

// The rendered rows laid on white (pages are paper: what the PDF leaves unpainted is white, not transparent), in the
// rendered picture's own memory: a second picture of a page's size would be fresh memory, slow to take here.
QImage onWhitePaper(QImage rendered)
{
    const QImage::Format format = rendered.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied) {
        QImage picture(rendered.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, rendered);
        return picture;
    }
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < rendered.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(rendered.scanLine(y));
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb pixel = row[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 255)
                continue;
            const auto over = [alpha, premultiplied](int channel) {
                return premultiplied ? channel + 255 - alpha : (channel * alpha + 255 * (255 - alpha) + 127) / 255;
            };
            row[x] = qRgb(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel)));
        }
    }
    rendered.reinterpretAsFormat(QImage::Format_RGB32);
    return rendered;
}

// The page's rows from `top`, `rows` of them, on white: exactly what the page rendered whole holds there. Qt PDF
// maps a clip rectangle's width and height less one pixel onto the picture's, so the clip asked for is a pixel wider
// and taller than the band: the page is then scaled exactly as a whole page is, and shifted by whole rows.
QImage renderBand(QPdfDocument &document, int page, const QSize &pixels, int top, int rows)
{
    QImage rendered;
    if (top == 0 && rows == pixels.height()) {
        rendered = document.render(page, pixels);
    } else {
        QPdfDocumentRenderOptions band;
        band.setScaledSize(pixels);
        band.setScaledClipRect(QRect(0, top, pixels.width() + 1, rows + 1));
        rendered = document.render(page, QSize(pixels.width(), rows), band);
    }
    if (rendered.isNull())
        throw PrintingServiceError("a PDF page cannot be rendered");
    return onWhitePaper(std::move(rendered));
}

void renderPageInBands(QPdfDocument &document, int page, double dpi, const PdfBandSink &onBand)
{
    const QSize pixels = pdfPagePixels(document.pagePointSize(page), dpi);
    const int rowsPerBand = int(std::clamp<qint64>(kPdfBandPixels / pixels.width(), 1, pixels.height()));
    for (int top = 0; top < pixels.height(); top += rowsPerBand)
        onBand(renderBand(document, page, pixels, top, std::min(rowsPerBand, pixels.height() - top)), top, pixels);
}

QImage renderPage(QPdfDocument &document, int page, double dpi)
{
    const QSize pixels = pdfPagePixels(document.pagePointSize(page), dpi);
    return renderBand(document, page, pixels, 0, pixels.height());
}

QList<int> pagesInOrder(const std::optional<QList<int>> &pages, int pageCount)
{
    QList<int> order = pages.value_or(QList<int>());
    if (!pages) {
        for (int page = 0; page < pageCount; ++page)
            order.append(page);
    }
    order.removeIf([pageCount](int page) { return page < 0 || page >= pageCount; });
    return order;
}

} // namespace

QSize pdfPagePixels(const QSizeF &points, double dpi)
{
    // As many pixels as the dots a printer of `dpi` puts on the page, the last one partly on it: a page of pictures
    // drawn one pixel a dot is then copied, never stretched. The page size comes in single precision: a thousandth of
    // a pixel over is none.
    return {std::max(1, int(std::ceil(points.width() * dpi / 72.0 - 1e-3))),
            std::max(1, int(std::ceil(points.height() * dpi / 72.0 - 1e-3)))};
}

void rasterisePdfPagesInBands(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                              const PdfBandSink &onBand, const std::function<bool(int page)> &onPageDone)
{
    LoadedPdf loaded(pdf);
    QPdfDocument &document = loaded.document();
    for (const int page : pagesInOrder(pages, document.pageCount())) {
        renderPageInBands(document, page, dpi, onBand);
        if (!onPageDone(page))
            return;
    }
}

void rasterisePdfPages(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                       const PdfRasterSink &onPage)
{
    LoadedPdf loaded(pdf);
    QPdfDocument &document = loaded.document();
    for (const int page : pagesInOrder(pages, document.pageCount())) {
        if (!onPage(renderPage(document, page, dpi)))
            return;
    }
}

void rasteriseIdenticalPdfPages(const QByteArray &pdf, double dpi, const PdfRasterSink &onPage)
{
    LoadedPdf loaded(pdf);
    const int pageCount = loaded.document().pageCount();
    if (pageCount == 0)
        return;
    const QImage picture = renderPage(loaded.document(), 0, dpi);
    for (int page = 0; page < pageCount; ++page) {
        if (!onPage(picture))
            return;
    }
}

QRectF pagePictureOnDots(const QSize &pixels, double dpi)
{
    constexpr double intoFirstDot = 0.02;
    constexpr double shortOfLastDot = 0.03;
    const double dot = 72.0 / dpi;
    return {intoFirstDot * dot, intoFirstDot * dot, (pixels.width() - intoFirstDot - shortOfLastDot) * dot,
            (pixels.height() - intoFirstDot - shortOfLastDot) * dot};
}

QList<QSizeF> pdfPagePointSizes(const QByteArray &pdf)
{
    LoadedPdf loaded(pdf);
    QList<QSizeF> sizes;
    for (int page = 0; page < loaded.document().pageCount(); ++page)
        sizes.append(loaded.document().pagePointSize(page));
    return sizes;
}
