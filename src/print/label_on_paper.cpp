#include "print/label_on_paper.h"

#include "print/label_export_canvas.h"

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
