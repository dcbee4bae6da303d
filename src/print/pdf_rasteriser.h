#pragma once

#include "print/printing_service.h"

#include <QSize>
#include <QSizeF>

#include <functional>

// A page rendered at a printer's dots never exists whole where it is large: it is rendered and handed on a band of
// rows at a time, each band at most this many pixels (rows of the page's width; one row at least). A page within it
// is one band, rendered as a whole.
inline constexpr qint64 kPdfBandPixels = 16LL * 1024 * 1024;

// Receives a page's rows top to bottom, a band at a time: `pixels` is the whole page's size, `top` the band's first
// row, the band RGB32 on a white ground.
using PdfBandSink = std::function<void(const QImage &band, int top, const QSize &pixels)>;

// The pixels a page of `points` is rendered into at `dpi`: as many as the dots a printer of `dpi` puts on it, the last
// one partly on it, as rasterisers count them.
QSize pdfPagePixels(const QSizeF &points, double dpi);

// Renders the given pages (all where none are named; pages that do not exist are skipped) at `dpi`, each in bands of
// at most kPdfBandPixels, into `onBand`; `onPageDone` runs after each page's last band, and returning false from it
// stops. Every band holds exactly the pixels the page rendered whole holds there. Raises PrintingServiceError for
// bytes that are not a readable PDF or a page that cannot be rendered.
void rasterisePdfPagesInBands(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                              const PdfBandSink &onBand, const std::function<bool(int page)> &onPageDone);

// Renders PDF pages to pictures with Qt PDF (each page at its own size × dpi / 72, white ground), whole: for pages
// a caller keeps (a preview's, at a screen's resolution). Raises PrintingServiceError for bytes that are not a
// readable PDF.
void rasterisePdfPages(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                       const PdfRasterSink &onPage);

// For a PDF whose pages are known to be one picture (a run of copies): renders the first page once and
// hands that very image on for every page, so a PDF writer stores it once. Raises as above.
void rasteriseIdenticalPdfPages(const QByteArray &pdf, double dpi, const PdfRasterSink &onPage);

// Where a page picture rendered at `dpi` is laid on the paper it prints on, in points from the corner of the
// medium a printer of `dpi` rasterises: each pixel on one of its dots from that corner, so that the picture is
// printed, never resampled. A rasteriser takes the dots whose edges a picture's edges lie within (Poppler's) or whose
// centres it covers (Ghostscript's), and the spooler's filters round what they pass on (Ghostscript to six
// digits): the picture's corner lies a fiftieth of a dot into its first dot and its far edges a thirtieth short of
// its last ones.
QRectF pagePictureOnDots(const QSize &pixels, double dpi);

// The size of every page in points, in page order. Raises as above.
QList<QSizeF> pdfPagePointSizes(const QByteArray &pdf);
