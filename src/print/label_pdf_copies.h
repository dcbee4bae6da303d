#pragma once

#include "model/label_json.h"
#include "print/picture_pdf_writer.h"
#include "print/printer_resolution.h"
#include "print/label_strip_on_paper.h"
#include "print/printing_service.h"

#include <QByteArray>

#include <memory>
#include <optional>

// What a print job's pages show: the label's picture, drawn once, and how every page holds it, so that
// laying the job onto paper places (or, for a larger print, draws anew) the label instead of rendering
// the job's pages back into pictures.
struct LabelJobPages {
    Json labelData;
    PdfPicture picture;
    double dpi = 0;      // the picture's pixels an inch: the printer's dots (or a whole division of them, a square of
                         // dots a pixel, for a label too large to draw at them)
    double ratio = 0;    // the picture's pixels per export pixel
    bool turned = false; // turned a quarter clockwise for landscape
    PdfPageFormat page;  // each page: the label's page, or that page turned
    int count = 1;
};

// A print job PDF; mergedOk is false when the document holds a single copy although more were asked.
// identicalPages, when known, is the number of pages, all of them the same picture.
struct LabelPrintJob {
    QByteArray pdf;
    bool mergedOk = false;
    std::optional<int> identicalPages;
    std::shared_ptr<const LabelJobPages> pages;
};

// The resolution at which the printing service's pages are rendered into pictures to be printed.
inline constexpr double kPrintRasterDpi = 288.0;
// Pictures of labels for a printer that declares no resolution (and for shared PDFs) hold this many pixels per
// inch of paper.
inline constexpr double kLabelPrintDpi = kJobDotsPerInchUndeclared;

// Whether the label's picture can be drawn one pixel a dot of a printer of `dpi` at the label's own size (else a
// job draws it at a whole division of that, each pixel a square of dots). Raises what reading the label raises.
bool labelDrawnOnePixelADot(const Json &labelData, double dpi);

// The label drawn once at `dpi`, one pixel a printer dot with its codes on whole dots, and laid on one page
// per copy (copies clamped to 1..999), turned a quarter clockwise for landscape. Raises what drawing the label
// raises. As when pages had to be rendered to be copied or turned, a service that cannot render pages gets a
// single copy (mergedOk false) unturned.
LabelPrintJob buildLabelPrintJobPdf(PrintingService &service, const Json &labelData, bool landscape, int copies,
                                    double dpi = kLabelPrintDpi);

// Every page of the job laid onto the paper (a roll cut at the label's length, labelPaperCut): the job's PDF itself
// when the printable area matches its pages within 1.5 points (or when anything fails); else the label from the
// printable area's top-left corner at its own size where the area is the label's size (a landscape job on paper of
// the label's unturned size prints upright) or the roll is cut at its length, otherwise as large as fits. The label is drawn anew wherever its picture's pixels would not be
// the paper's dots (the paper's printer prints other dots, or the label is scaled), and its corner lies on a
// dot. The print offsets move the label by their own length at any scale. Never raises.
QByteArray composeLabelPdfOntoSystemPaper(PrintingService &service, const LabelPrintJob &job, const Json &labelData,
                                          const PdfPageFormat &paper);

// Where the label strip lies on the paper its job is laid onto, as composeLabelPdfOntoSystemPaper lays it (a landscape
// job turned where it lies turned, the print offsets moving it by their length, as large as fits where the paper is
// not the label's size). None where the job's pages pass through as they are (the paper's printable area is the job's
// page). Raises what reading the label raises.
std::optional<LabelStripOnPaper> labelStripOnPaper(const Json &labelData, bool landscape, const PdfPageFormat &paper);
