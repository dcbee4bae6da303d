/*
 * Works out in points what a page goes out on when the printer takes sizes of their own: whether
 * the paper is cut at the page's length, the paper such a cut gives, and the page's sides held
 * within the driver's bounds.
 */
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

std::optional<QSizeF> customMediumFor(const PdfPageFormat &paper, const QSizeF &page, double tolerance)
{
    if (!paper.customSizes)
        return page;
    const PageSizeRange &range = *paper.customSizes;
    // A bound is written as the medium's option to a ten-thousandth of a point (customMediaOption), rounded into the
    // range.
    constexpr double tenThousandths = 1e4;
    const auto side = [tolerance](double length, double smallest, double largest) -> std::optional<double> {
        if (length > largest + tolerance)
            return std::nullopt;
        // Rounded down to stay in range: a largest side of 283.46457 gives 283.4645, where the
        // nearest value, 283.4646, would pass it.
        if (length >= largest)
            return std::floor(largest * tenThousandths) / tenThousandths;
        // Rounded up for the same reason: 70.86614 gives 70.8662.
        if (length <= smallest)
            return std::ceil(smallest * tenThousandths) / tenThousandths;
        return length;
    };
    const std::optional<double> width = side(page.width(), range.smallest.width(), range.largest.width());
    const std::optional<double> height = side(page.height(), range.smallest.height(), range.largest.height());
    if (!width || !height)
        return std::nullopt;
    return QSizeF(*width, *height);
}
