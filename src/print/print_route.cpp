/*
 * Picks the way a print job travels from the printer's name, the service's capabilities and the
 * copies wanted. The tests run from the most special case to the plainest and the first match
 * wins, so their order is part of the result.
 */
#include "print/print_route.h"

#include "print/qb_printer_list_hint.h"

namespace {

// True when the name holds every part, in any order. Only the name is lowered, so the parts must
// be given in lower case.
bool nameHolds(const PrinterRecord &printer, std::initializer_list<const char *> parts)
{
    const QString name = printer.name.toLower();
    for (const char *part : parts)
        if (!name.contains(QLatin1String(part)))
            return false;
    return true;
}

} // namespace

bool isVirtualPdfSinkPrinter(const PrinterRecord &printer)
{
    return nameHolds(printer, {"print to pdf"}) || nameHolds(printer, {"microsoft", "pdf"})
           || nameHolds(printer, {"wps", "pdf"}) || nameHolds(printer, {"save as pdf"});
}

bool isWpsPdfPrinter(const PrinterRecord &printer)
{
    return nameHolds(printer, {"wps", "pdf"});
}

std::optional<PrinterRecord> microsoftPrintToPdfPrinter(const QList<PrinterRecord> &printers)
{
    for (const PrinterRecord &printer : printers)
        if (!QbPrinterListHint::isLayoutOnly(printer) && nameHolds(printer, {"microsoft", "pdf"}))
            return printer;
    return std::nullopt;
}

PrintRoute choosePrintRoute(const std::optional<PrinterRecord> &printer, const QList<PrinterRecord> &printers,
                            const PrintingCapabilities &capabilities, bool mergedOk, int copies)
{
    const bool layoutOnly = QbPrinterListHint::isLayoutOnly(printer);
    // Comes before the WPS test because a WPS PDF printer is also a virtual one: it gets past this
    // line only when the service cannot share.
    if (printer && !layoutOnly && isVirtualPdfSinkPrinter(*printer) && capabilities.canShare)
        return PrintRoute::shareVirtual;
    if (layoutOnly)
        return PrintRoute::layoutOnly;
    // Tested before directPrint is looked at alone, so a WPS printer without direct printing ends
    // as wpsFallback and not as notDirect.
    if (printer && isWpsPdfPrinter(*printer))
        return microsoftPrintToPdfPrinter(printers) && capabilities.directPrint ? PrintRoute::wpsToMicrosoft
                                                                                : PrintRoute::wpsFallback;
    if (!capabilities.directPrint)
        return PrintRoute::notDirect;
    if (!printer)
        return PrintRoute::noPrinter;
    // Three copies of an unmerged document take multiCopy; a merged document, or a single copy,
    // goes on to single.
    if (!mergedOk && copies > 1)
        return PrintRoute::multiCopy;
    return PrintRoute::single;
}
