#include "print/pdf_rasteriser.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

void rasterisePdfPages(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                       const PdfRasterSink &onPage)
{
    QByteArray bytes = pdf;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&device);
    if (document.status() != QPdfDocument::Status::Ready)
        throw PrintingServiceError("the PDF cannot be read");

    QList<int> order = pages.value_or(QList<int>());
    if (!pages) {
        for (int page = 0; page < document.pageCount(); ++page)
            order.append(page);
    }
    for (const int page : std::as_const(order)) {
        if (page < 0 || page >= document.pageCount())
            continue;
        const QSizeF points = document.pagePointSize(page);
        const QSize pixels(std::max(1, qRound(points.width() * dpi / 72.0)), std::max(1, qRound(points.height() * dpi / 72.0)));
        const QImage rendered = document.render(page, pixels);
        if (rendered.isNull())
            throw PrintingServiceError("a PDF page cannot be rendered");
        // Pages are paper: what the PDF leaves unpainted is white, not transparent.
        QImage picture(rendered.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, rendered);
        if (!onPage(picture))
            return;
    }
}

PdfRasterSink shareRepeatedPictures(PdfRasterSink onPage)
{
    return [onPage = std::move(onPage), previous = QImage()](const QImage &picture) mutable {
        if (previous.isNull() || picture != previous)
            previous = picture;
        return onPage(previous);
    };
}
