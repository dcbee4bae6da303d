#pragma once

#include "print/printing_service.h"

#include <QList>

#include <optional>

// Printer tests on the name, in any case.
bool isVirtualPdfSinkPrinter(const PrinterRecord &printer);
bool isWpsPdfPrinter(const PrinterRecord &printer);
// The first printer of the list, the pseudo printer aside, that is Microsoft's PDF printer.
std::optional<PrinterRecord> microsoftPrintToPdfPrinter(const QList<PrinterRecord> &printers);

// The ways a job reaches the printing service, in the order they are tested.
enum class PrintRoute {
    shareVirtual,   // share the PDF: a virtual PDF printer and a service that can share
    layoutOnly,     // the system print dialog for the pseudo printer
    wpsFallback,    // the system print dialog for a WPS PDF printer without Microsoft's at hand
    wpsToMicrosoft, // a direct job to Microsoft's PDF printer in place of a WPS PDF printer
    notDirect,      // the system print dialog: the service cannot print directly
    noPrinter,      // the system print dialog: no printer chosen
    multiCopy,      // one direct job per copy: the document holds a single copy
    single          // one direct job
};
// The road for a job to `printer`, chosen from `printers`; `mergedOk` says the document holds every copy.
PrintRoute choosePrintRoute(const std::optional<PrinterRecord> &printer, const QList<PrinterRecord> &printers,
                            const PrintingCapabilities &capabilities, bool mergedOk, int copies);
