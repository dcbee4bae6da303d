#pragma once

#include "model/label_json.h"
#include "print/pdf_page_format.h"

#include <QRectF>
#include <QSizeF>

// Page sizes within this many points of each other are one size: a job's page passes through unchanged on
// such a paper, and the label lies on it at its own size.
inline constexpr double kSamePageSizePt = 1.5;
bool samePageSize(const QSizeF &a, const QSizeF &b);

// Whether the label of a job whose pages are `turned` (a quarter clockwise, for landscape) lies turned on a paper
// of this printable area: always, but on an area of the label's own unturned size, where it prints upright. A job
// that is not turned never lies turned. Raises what reading the label's geometry raises.
bool labelLiesTurnedOnPaper(const Json &labelData, bool turned, const QRectF &printableArea);

// The paper a label's job goes on: on a roll cut at any length as wide as the label's strip (its columns and gaps),
// the roll cut at the job's length, the label lying upright on it, or, for a job `turned` for landscape, cut at
// the turned page's length where the turned strip is as wide; on any other paper that paper. Raises what reading the
// label's geometry raises.
PdfPageFormat labelPaperCut(const Json &labelData, bool turned, const PdfPageFormat &paper);

// The paper a label's job goes on (labelPaperCut), the job's page (the label with its print offsets, turned for
// landscape), and whether that page passes through onto the paper as it is: the paper's printable area is its size,
// or the paper leaves no printable area. Raises what reading the label's geometry raises.
struct LabelPageOnPaper {
    PdfPageFormat paper;
    QSizeF jobPage;
    bool passesThrough = false;
};
LabelPageOnPaper labelPageOnPaper(const Json &labelData, bool landscape, const PdfPageFormat &paper);
