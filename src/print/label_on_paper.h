#pragma once

#include "model/label_json.h"
#include "print/pdf_page_format.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// Page sizes within this many points of each other are one size: a job's page passes through unchanged on
// such a paper, and the label lies on it at its own size.
inline constexpr double kSamePageSizePt = 1.5;
bool samePageSize(const QSizeF &a, const QSizeF &b);

// Whether the label of a job whose pages are `turned` (a quarter clockwise, for landscape) lies turned on a paper
// of this printable area: always, but on an area of the label's own unturned size, where it prints upright. A job
// that is not turned never lies turned. Raises what reading the label's geometry raises.
bool labelLiesTurnedOnPaper(const Json &labelData, bool turned, const QRectF &printableArea);

// The paper a label's job goes on, and whether it is a roll cut at the label's length (the label then lies on it at
// its own size). A printer that takes pages of any length at its paper's width cuts the paper at the job's length:
// a label as wide as the printable area (its columns and gaps) lies upright on it, also in a landscape job; on a roll
// (a printer that takes no page wider than its paper, labelPaperIsRoll) any narrower label does too, in the
// orientation printed (a landscape job turned a quarter). On any other paper, and for a label wider than the roll,
// the paper itself. Raises what reading the label's geometry raises.
struct LabelPaperCut {
    PdfPageFormat paper;
    bool cutAtLabel = false;
};
LabelPaperCut labelPaperCut(const Json &labelData, bool turned, const PdfPageFormat &paper);

// Whether the paper is a roll: its printer takes pages of any length at the paper's width and none wider, as its
// driver's bounds say.
bool labelPaperIsRoll(const PdfPageFormat &paper);

// Where the label (its strip of columns and gaps) is wider across a roll than the roll's printable width, in the
// orientation printed: that width in points. None on a roll it fits, and on any paper that is no roll. Raises what
// reading the label's geometry raises.
std::optional<double> labelWidthPastRoll(const Json &labelData, bool turned, const PdfPageFormat &paper);

// The paper a label's job goes on (labelPaperCut), the job's page (the label with its print offsets, turned for
// landscape), and whether that page passes through onto the paper as it is: the paper's printable area is its size,
// or the paper leaves no printable area. Raises what reading the label's geometry raises.
struct LabelPageOnPaper {
    PdfPageFormat paper;
    bool cutAtLabel = false;
    QSizeF jobPage;
    bool passesThrough = false;
};
LabelPageOnPaper labelPageOnPaper(const Json &labelData, bool landscape, const PdfPageFormat &paper);
