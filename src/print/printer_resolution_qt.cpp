#include "print/printer_resolution.h"

#ifndef QEMBRA_HAS_CUPS

#include <QPrinter>
#include <QPrinterInfo>

// Where there is no CUPS, Qt's print engine reports the device's own resolution for a printer opened at high
// resolution (the Windows engine asks the driver).
std::optional<int> printerDeclaredDotsPerInch(const QString &printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull())
        return std::nullopt;
    const int resolution = QPrinter(info, QPrinter::HighResolution).resolution();
    return resolution > 0 ? std::optional<int>(resolution) : std::nullopt;
}

std::optional<QSizeF> printerDeclaredMediumPoints(const QString &)
{
    return std::nullopt;
}

std::optional<PageSizeRange> printerDeclaredCustomSizes(const QString &)
{
    return std::nullopt;
}

#endif
