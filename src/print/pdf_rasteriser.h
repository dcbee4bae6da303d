#pragma once

#include "print/printing_service.h"

// Renders PDF pages to pictures with Qt PDF (each page at its own size × dpi / 72, white ground).
// Raises PrintingServiceError for bytes that are not a readable PDF.
void rasterisePdfPages(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                       const PdfRasterSink &onPage);

// For a PDF whose pages are known to be one picture (a run of copies): renders the first page once and
// hands that very image on for every page, so a PDF writer stores it once. Raises as above.
void rasteriseIdenticalPdfPages(const QByteArray &pdf, double dpi, const PdfRasterSink &onPage);

// The size of every page in points, in page order. Raises as above.
QList<QSizeF> pdfPagePointSizes(const QByteArray &pdf);

// Wraps a sink so that a picture equal to the one before it is handed on as that very image: a PDF
// writer then stores the picture of repeated pages once.
PdfRasterSink shareRepeatedPictures(PdfRasterSink onPage);
