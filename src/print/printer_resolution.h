#pragma once

#include "print/pdf_page_format.h"

#include <QSizeF>
#include <QString>

#include <optional>

// A printer whose driver declares no resolution (and a shared PDF or a file) gets pictures of this many dots an
// inch.
inline constexpr int kJobDotsPerInchUndeclared = 300;
// A printer declaring up to this many dots an inch gets its pictures at its own resolution, one pixel a dot.
inline constexpr int kJobDotsPerInchAtMost = 600;
// A finer printer's pictures are drawn at a whole division of its resolution only where that keeps this many dots
// an inch.
inline constexpr int kJobDotsPerInchDividedAtLeast = 300;
// Poppler (pdftoppm, CUPS's pdftoraster) smooths a picture it enlarges less than this many times, greying the
// edges of code bars; from this many dots a pixel on, both it and Ghostscript print each pixel as whole dots.
inline constexpr int kWholeDotsEnlargement = 4;

// The default resolution the printer's driver declares, in dots per inch; none when it declares none or the
// printer is unknown. One file per printing system answers it.
std::optional<int> printerDeclaredDotsPerInch(const QString &printerName);

// The exact size in points of the medium the printer is set to; none where the printing system does not say.
// Qt gives a printer's papers in whole points, and the printing system fits a page of that size onto the medium:
// a picture meant to print one pixel a dot is laid out on the medium's own size.
std::optional<QSizeF> printerDeclaredMediumPoints(const QString &printerName);

// The bounds of the sizes of their own the printer's driver takes, each as the driver writes it (a roll's width
// 158.74 points, never the 158.7400055 a reader in single precision makes of it); none where it takes none or does
// not say.
std::optional<PageSizeRange> printerDeclaredCustomSizes(const QString &printerName);

// The dots per inch a print job's pictures are drawn at for a printer that declares `declared`: its own up to
// kJobDotsPerInchAtMost; above, its own divided by the smallest whole number of at least kWholeDotsEnlargement
// that brings it to kJobDotsPerInchAtMost or less (1200 dpi gets 300, 2400 gets 600), so that a rasteriser enlarges
// every pixel to a square of whole dots, where that keeps kJobDotsPerInchDividedAtLeast, and its own where it would
// not (720 dpi gets 720: 180 would leave a 20 mm Code 128 fewer pixels than modules); kJobDotsPerInchUndeclared
// where it declares none.
double jobDotsPerInch(std::optional<int> declared);
// The same for the named printer.
double printerJobDotsPerInch(const QString &printerName);
