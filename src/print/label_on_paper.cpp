/*
 * Compares a label's size in points with a paper's to settle how the label lies, where a roll is
 * cut and whether the job's page fits unchanged. labelPaperCut makes the central decision;
 * labelWidthPastRoll and labelPageOnPaper build on it, so a change to its cases shifts both.
 */
#include "print/label_on_paper.h"

#include "print/label_export_canvas.h"
#include "print/roll_cut.h"

#include <cmath>

bool samePageSize(const QSizeF &a, const QSizeF &b)
{
    // Each side is compared alone, and closeness does not chain: 100 matches 101 and 101 matches
    // 102, but 100 and 102 differ.
    return std::abs(a.width() - b.width()) <= kSamePageSizePt && std::abs(a.height() - b.height()) <= kSamePageSizePt;
}

bool labelLiesTurnedOnPaper(const Json &labelData, bool turned, const QRectF &printableArea)
{
    if (!turned)
        return false;
    const QSizeF area = printableArea.size();
    // The turned job's own page passes through as it is.
    if (samePageSize(LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData).transposed().size(), area))
        return true;
    const QSizeF label = LabelExportCanvas::pdfPageFormat(labelData).size();
    // The turned match is asked first, so a nearly square label, which fits both ways, counts as
    // turned.
    return samePageSize(label.transposed(), area) || !samePageSize(label, area);
}

bool labelPaperIsRoll(const PdfPageFormat &paper)
{
    return paper.takesCustomSizes && paper.customSizes
           && paper.customSizes->largest.width() <= paper.width + kSamePageSizePt;
}

LabelPaperCut labelPaperCut(const Json &labelData, bool turned, const PdfPageFormat &paper)
{
    // The widths of the label itself: its print offsets move it on the roll, and lengthen the cut.
    const QSizeF label = LabelExportCanvas::pdfPageFormat(labelData).size();
    const QSizeF expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData).size();
    // Turned, the label's height lies across the roll and its width runs along it, so the cut is
    // measured by the width with its offset.
    if (turned && rollCutsPageAtItsLength(paper, label.height(), kSamePageSizePt))
        return {paperCutAt(paper, expanded.width()), true};
    if (rollCutsPageAtItsLength(paper, label.width(), kSamePageSizePt))
        return {paperCutAt(paper, expanded.height()), true};
    // A narrower label on a roll: the roll fed only as far as the label reaches, never its driver's default length.
    const double across = turned ? label.height() : label.width();
    if (labelPaperIsRoll(paper) && across <= paper.printableArea().width() + kSamePageSizePt)
        return {paperCutAt(paper, turned ? expanded.width() : expanded.height()), true};
    return {paper, false};
}

std::optional<double> labelWidthPastRoll(const Json &labelData, bool turned, const PdfPageFormat &paper)
{
    // On a roll, a label is left uncut only when it is too wide for the printable area, so no
    // second width test is needed.
    if (!labelPaperIsRoll(paper) || labelPaperCut(labelData, turned, paper).cutAtLabel)
        return std::nullopt;
    const QSizeF label = LabelExportCanvas::pdfPageFormat(labelData).size();
    return turned ? label.height() : label.width();
}

LabelPageOnPaper labelPageOnPaper(const Json &labelData, bool landscape, const PdfPageFormat &paper)
{
    const LabelPaperCut cut = labelPaperCut(labelData, landscape, paper);
    const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    const QSizeF jobPage = landscape ? expanded.transposed().size() : expanded.size();
    const QRectF area = cut.paper.printableArea();
    // The cut paper is compared, not the one passed in. An area without positive width and height
    // is invalid and counts as passing through.
    return {cut.paper, cut.cutAtLabel, jobPage, !area.isValid() || samePageSize(jobPage, area.size())};
}
