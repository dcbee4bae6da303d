#include "print/pdf_rasteriser.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace {

// A PDF read from bytes; Qt PDF reads from the buffer for as long as the document lives.
class LoadedPdf {
public:
    explicit LoadedPdf(const QByteArray &pdf) : _bytes(pdf), _device(&_bytes)
    {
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

QImage renderPage(QPdfDocument &document, int page, double dpi)
{
    const QSizeF points = document.pagePointSize(page);
    // As many pixels as the dots a printer of `dpi` puts on the page, the last one partly on it, as rasterisers
    // count them: a page of pictures drawn one pixel a dot is then copied, never stretched. The page size comes in
    // single precision: a thousandth of a pixel over is none.
    const QSize pixels(std::max(1, int(std::ceil(points.width() * dpi / 72.0 - 1e-3))),
                       std::max(1, int(std::ceil(points.height() * dpi / 72.0 - 1e-3))));
    const QImage rendered = document.render(page, pixels);
    if (rendered.isNull())
        throw PrintingServiceError("a PDF page cannot be rendered");
    // Pages are paper: what the PDF leaves unpainted is white, not transparent.
    QImage picture(rendered.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).drawImage(0, 0, rendered);
    return picture;
}

} // namespace

void rasterisePdfPages(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                       const PdfRasterSink &onPage)
{
    LoadedPdf loaded(pdf);
    QPdfDocument &document = loaded.document();
    QList<int> order = pages.value_or(QList<int>());
    if (!pages) {
        for (int page = 0; page < document.pageCount(); ++page)
            order.append(page);
    }
    for (const int page : std::as_const(order)) {
        if (page < 0 || page >= document.pageCount())
            continue;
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

PdfRasterSink shareRepeatedPictures(PdfRasterSink onPage)
{
    return [onPage = std::move(onPage), previous = QImage()](const QImage &picture) mutable {
        if (previous.isNull() || picture != previous)
            previous = picture;
        return onPage(previous);
    };
}
