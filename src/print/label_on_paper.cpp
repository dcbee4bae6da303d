#include "print/label_on_paper.h"

#include "print/label_export_canvas.h"
#include "print/roll_cut.h"

#include <cmath>

bool samePageSize(const QSizeF &a, const QSizeF &b)
{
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
    return samePageSize(label.transposed(), area) || !samePageSize(label, area);
}

PdfPageFormat labelPaperCut(const Json &labelData, bool turned, const PdfPageFormat &paper)
{
    // The widths of the label itself: its print offsets move it on the roll, and lengthen the cut.
    const QSizeF label = LabelExportCanvas::pdfPageFormat(labelData).size();
    const QSizeF expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData).size();
    if (turned && rollCutsPageAtItsLength(paper, label.height(), kSamePageSizePt))
        return paperCutAt(paper, expanded.width());
    if (rollCutsPageAtItsLength(paper, label.width(), kSamePageSizePt))
        return paperCutAt(paper, expanded.height());
    return paper;
}

LabelPageOnPaper labelPageOnPaper(const Json &labelData, bool landscape, const PdfPageFormat &paper)
{
    const PdfPageFormat cut = labelPaperCut(labelData, landscape, paper);
    const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    const QSizeF jobPage = landscape ? expanded.transposed().size() : expanded.size();
    const QRectF area = cut.printableArea();
    return {cut, jobPage, !area.isValid() || samePageSize(jobPage, area.size())};
}
