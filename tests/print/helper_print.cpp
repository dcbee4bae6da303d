/*
 * Reads page sizes and single rendered pages back out of a PDF, and measures how dark a region of
 * a picture is. The functions share no state: an image from renderPdfPage can go straight to
 * darkShare.
 */
#include "helper_print.h"

#include "print/pdf_rasteriser.h"

#include <QBuffer>
#include <QPdfDocument>

QList<QSizeF> pdfPageSizes(const QByteArray &pdf)
{
    // QBuffer takes a non-const array, hence the copy. It is declared before the device and the
    // document, so it outlives both.
    QByteArray bytes = pdf;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&device);
    QList<QSizeF> sizes;
    for (int page = 0; page < document.pageCount(); ++page)
        sizes.append(document.pagePointSize(page));
    return sizes;
}

QImage renderPdfPage(const QByteArray &pdf, int page, double dpi)
{
    // Stays a null image if the callback below never runs.
    QImage picture;
    rasterisePdfPages(pdf, dpi, QList<int>{page}, [&](const QImage &raster) {
        picture = raster.convertToFormat(QImage::Format_ARGB32);
        return false;
    });
    return picture;
}

bool sameWholePoints(const QSizeF &written, const QSizeF &asked)
{
    return qAbs(written.width() - asked.width()) <= 0.5 && qAbs(written.height() - asked.height()) <= 0.5;
}

Json labelWithTopBar()
{
    // The shape painter keeps 8 px inside the element's box: the bar covers y 8..98 of 450.
    return decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
        {"id":"bar","type":"shape","shapeType":"rect","fillMode":"fill","x":0,"y":0,"width":600,"height":106}]})");
}

double darkShare(const QImage &picture, const QRect &area)
{
    int dark = 0, all = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: a 10 × 5 area
    // counts 50 pixels, an empty one none.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            dark += qAlpha(pixel) > 128 && qGray(pixel) < 100;
            ++all;
        }
    }
    return all ? double(dark) / all : 0.0;
}
