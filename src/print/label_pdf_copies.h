#pragma once

#include "model/label_json.h"
#include "print/printing_service.h"

#include <QByteArray>

#include <optional>

// A print job PDF; mergedOk is false when the document holds a single copy although more were asked.
// identicalPages, when known, is the number of pages, all of them the same picture.
struct LabelPrintJob {
    QByteArray pdf;
    bool mergedOk = false;
    std::optional<int> identicalPages;
};

inline constexpr double kPrintRasterDpi = 288.0;

// The label's one-page PDF, multiplied into 1..999 copies, turned for landscape. Raises what building
// the label picture raises; every later step hands its input on when the service cannot rasterise.
LabelPrintJob buildLabelPrintJobPdf(PrintingService &service, const Json &labelData, bool landscape, int copies);

// One page per copy (copies clamped to 1..999), each holding the same picture of the first page.
LabelPrintJob buildLabelPdfWithCopies(PrintingService &service, const QByteArray &pdf, const Json &labelData,
                                      int copies);

// Every page turned a quarter clockwise onto a page of exchanged size; the input when not landscape.
QByteArray applyLandscapeLeft90Pdf(PrintingService &service, const QByteArray &pdf, const Json &labelData,
                                   bool landscape);

// Every page fitted into the printable area of the paper; the input when it already matches the label
// page within 1.5 points, or when anything fails. `identicalPages` says the input holds that many pages
// known to be equal: the first is then rasterised once and stands for all of them.
QByteArray composeLabelPdfOntoSystemPaper(PrintingService &service, const QByteArray &pdf, const Json &labelData,
                                          const PdfPageFormat &paper, std::optional<int> identicalPages = std::nullopt);
