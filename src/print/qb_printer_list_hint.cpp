/*
 * Turns the printers a service lists into what a print screen shows. The list is read on a worker
 * by listedPrinters, then loadedPrinterList adds the choice and the hint on the way to the
 * caller's callback. A failed read and an empty list end alike, so the screen gets at least one
 * entry. Closing the hint sets one flag shared by the whole process, which affects only lists
 * built afterwards.
 */
#include "print/qb_printer_list_hint.h"

#include "platform/translations.h"
#include "print/label_physical_printer_filter.h"
#include "print/print_work_in_background.h"

#include <QDebug>

PrinterRecord QbPrinterListHint::layoutOnlyPrinter()
{
    PrinterRecord printer;
    // The url is the mark isLayoutOnly tests; the name is translated and may differ by language.
    printer.url = layoutOnlyUrl;
    printer.name = trKey(QStringLiteral("print_printer_system_dialog"));
    printer.isDefault = true;
    printer.isAvailable = true;
    return printer;
}

bool QbPrinterListHint::isLayoutOnly(const std::optional<PrinterRecord> &printer)
{
    return printer && printer->url == layoutOnlyUrl;
}

bool QbPrinterListHint::listNeedsHint(const QList<PrinterRecord> &printers)
{
    // Without this, an empty list would pass the last test below as one without label printers.
    if (printers.isEmpty())
        return false;
    if (printers.size() == 1 && isLayoutOnly(printers.first()))
        return true;
    return labelPrintersExcludingWpsMicrosoftPdfVirtual(printers).isEmpty();
}

std::optional<PrinterRecord> QbPrinterListHint::preferredPrinter(const QList<PrinterRecord> &printers)
{
    for (const PrinterRecord &printer : printers)
        if (printer.isDefault)
            return printer;
    if (printers.isEmpty())
        return std::nullopt;
    return printers.first();
}

static bool hintDismissed = false;

bool printerListHintDismissed()
{
    return hintDismissed;
}

void dismissPrinterListHintForGood()
{
    hintDismissed = true;
}

static QList<PrinterRecord> listedPrinters(PrintingService &service)
{
    // PrintingServiceError is caught here on the worker, so a failed read becomes a logged warning
    // and an empty list.
    try {
        if (service.capabilities().canListPrinters)
            return service.listPrinters();
    } catch (const std::exception &error) {
        qWarning().noquote() << "[loadPrinters] the printer list cannot be read:" << error.what();
    }
    return {};
}

LoadedPrinterList loadedPrinterList(QList<PrinterRecord> printers)
{
    // Must come before the choice and the hint: an empty list then yields the pseudo printer as
    // chosen, and the hint unless dismissed.
    if (printers.isEmpty())
        printers = {QbPrinterListHint::layoutOnlyPrinter()};
    LoadedPrinterList loaded;
    loaded.printers = printers;
    loaded.chosen = QbPrinterListHint::preferredPrinter(printers);
    loaded.hintWanted = !printerListHintDismissed() && QbPrinterListHint::listNeedsHint(printers);
    return loaded;
}

void loadPrinterListInBackground(std::shared_ptr<PrintingService> service, QObject *context,
                                 std::function<void(const LoadedPrinterList &)> loaded)
{
    runPrintWorkInBackground<QList<PrinterRecord>>(
        std::move(service), context, listedPrinters,
        [loaded = std::move(loaded)](const std::optional<QList<PrinterRecord>> &printers) {
            loaded(loadedPrinterList(printers.value_or(QList<PrinterRecord>())));
        });
}

std::optional<PrinterRecord> printerNamed(const QList<PrinterRecord> &printers, const QString &name)
{
    for (const PrinterRecord &printer : printers)
        if (printer.name == name)
            return printer;
    return std::nullopt;
}

PrinterFieldChoice printerFieldChoice(const QList<PrinterRecord> &printers, const std::optional<PrinterRecord> &chosen)
{
    if (printers.isEmpty())
        return {};
    // Matched by name, not url: with A and C listed, a chosen B gives A and true.
    if (chosen && printerNamed(printers, chosen->name))
        return {chosen->name, false};
    return {printers.first().name, true};
}
