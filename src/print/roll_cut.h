#pragma once

#include "print/pdf_page_format.h"

#include <QSizeF>

#include <optional>

// Whether a page `pageWidth` points wide is cut from the paper at its own length: the paper's printer takes any
// length along its feed (a roll whose driver takes pages of sizes of their own) and the page is as wide as the
// printable area, within `tolerance` points.
bool rollCutsPageAtItsLength(const PdfPageFormat &paper, double pageWidth, double tolerance);

// The paper cut after `length` points of printable area: its width and margins, as long as the length and the top
// and bottom margins.
PdfPageFormat paperCutAt(const PdfPageFormat &paper, double length);

// The medium a page of `page` points goes out on as a size of its own on the paper's printer: the page, each side
// held within the bounds its driver declares (a side at most `tolerance` points past its largest bound is given that
// bound as the driver writes it, never a hair over, which a raster filter would take for a page to turn; a side
// below its smallest is lengthened to it, the page lying at the medium's corner). None where a side lies farther
// past its largest bound: no medium of the printer holds the page. The page itself where the driver declares no
// bounds.
std::optional<QSizeF> customMediumFor(const PdfPageFormat &paper, const QSizeF &page, double tolerance);
