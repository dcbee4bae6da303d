#pragma once

#include "print/pdf_page_format.h"

// Whether a page `pageWidth` points wide is cut from the paper at its own length: the paper's printer takes any
// length along its feed (a roll whose driver takes pages of sizes of their own) and the page is as wide as the
// printable area, within `tolerance` points.
bool rollCutsPageAtItsLength(const PdfPageFormat &paper, double pageWidth, double tolerance);

// The paper cut after `length` points of printable area: its width and margins, as long as the length and the top
// and bottom margins.
PdfPageFormat paperCutAt(const PdfPageFormat &paper, double length);
