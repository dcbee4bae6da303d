#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// A printer whose driver declares no resolution is taken to print this many dots an inch; no job picture is
// drawn finer, since a finer printer takes each pixel as a whole block of its dots.
inline constexpr int kJobDotsPerInchAtMost = 300;

// The default resolution the printer's driver declares, in dots per inch; none when it declares none or the
// printer is unknown. One file per printing system answers it.
std::optional<int> printerDeclaredDotsPerInch(const QString &printerName);

// The exact size in points of the medium the printer is set to; none where the printing system does not say.
// Qt gives a printer's papers in whole points, and the printing system fits a page of that size onto the medium:
// a picture meant to print one pixel a dot is laid out on the medium's own size.
std::optional<QSizeF> printerDeclaredMediumPoints(const QString &printerName);

// The dots per inch a print job's pictures are drawn at for a printer that declares `declared`: that, or the
// largest whole fraction of it not above kJobDotsPerInchAtMost (a 600 dpi printer gets 300, two dots a pixel).
double jobDotsPerInch(std::optional<int> declared);
// The same for the named printer.
double printerJobDotsPerInch(const QString &printerName);
