#pragma once

#include "print/printing_service.h"

// Renders PDF pages to pictures with Qt PDF (each page at its own size × dpi / 72, white ground).
// Raises PrintingServiceError for bytes that are not a readable PDF.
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

// Wraps a sink so that a picture equal to the one before it is handed on as that very image: a PDF
// writer then stores the picture of repeated pages once.
PdfRasterSink shareRepeatedPictures(PdfRasterSink onPage);
