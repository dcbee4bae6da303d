/*
 * Sorts out virtual PDF printers by looking for known words in a printer's name and model, so that
 * a list can be reduced to the rest.
 */
#include "print/label_physical_printer_filter.h"

bool labelPrinterIsWpsOrMicrosoftPdfVirtual(const PrinterRecord &printer)
{
    const QString name = printer.name.toLower();
    const QString model = printer.model.value_or(QString()).toLower();
    const auto nameHas = [&name](const char *a, const char *b) {
        return name.contains(QLatin1String(a)) && name.contains(QLatin1String(b));
    };
    // Both words may stand anywhere in the lower-cased name: "Microsoft Print to PDF" matches. A
    // missing model reads as empty and matches neither model test.
    return nameHas("microsoft", "pdf") || nameHas("wps", "pdf")
           || model.contains(QLatin1String("microsoft print to pdf"))
           || (model.contains(QLatin1String("kingsoft")) && model.contains(QLatin1String("virtual")));
}

QList<PrinterRecord> labelPrintersExcludingWpsMicrosoftPdfVirtual(const QList<PrinterRecord> &printers)
{
    QList<PrinterRecord> kept;
    for (const PrinterRecord &printer : printers)
        if (!labelPrinterIsWpsOrMicrosoftPdfVirtual(printer))
            kept.append(printer);
    return kept;
}
