#include "print/roll_cut.h"

#include <cmath>

bool rollCutsPageAtItsLength(const PdfPageFormat &paper, double pageWidth, double tolerance)
{
    return paper.takesCustomSizes && std::abs(paper.printableArea().width() - pageWidth) <= tolerance;
}

PdfPageFormat paperCutAt(const PdfPageFormat &paper, double length)
{
    PdfPageFormat cut = paper;
    cut.height = length + paper.margins.top() + paper.margins.bottom();
    return cut;
}
