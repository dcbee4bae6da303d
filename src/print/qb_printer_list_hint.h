#pragma once

#include "print/printing_service.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// The pseudo printer (printing through the system print dialog) stands for "no usable printer" and is
// always alone in its list; the driver hint tells the user to install the label printer's driver.
class QbPrinterListHint {
public:
    static inline const QString layoutOnlyUrl = QStringLiteral("__qb_layout_only__");

    static PrinterRecord layoutOnlyPrinter();
    static bool isLayoutOnly(const std::optional<PrinterRecord> &printer);
    // True for the pseudo printer alone, or a list of nothing but virtual PDF printers.
    static bool listNeedsHint(const QList<PrinterRecord> &printers);
    // The system's default printer, else the first; none for an empty list.
    static std::optional<PrinterRecord> preferredPrinter(const QList<PrinterRecord> &printers);
};

// Once the user closed the driver hint it stays closed in every view until the program ends.
bool printerListHintDismissed();
void dismissPrinterListHintForGood();

// What a print screen shows once its printers are loaded.
struct LoadedPrinterList {
    QList<PrinterRecord> printers;
    std::optional<PrinterRecord> chosen;
    bool hintWanted = false;
};
// What a screen shows for the printers a service listed (none when they could not be read): a list that
// is empty gives the pseudo printer alone. The hint is wanted when the list needs it and it was not closed
// for good.
LoadedPrinterList loadedPrinterList(QList<PrinterRecord> printers);
// The one way a screen lists printers: the service is asked on a worker thread, so that a slow or stopped
// printing system keeps no window waiting, and `loaded` gets what the screen shows on the thread of
// `context`, never once `context` is gone.
void loadPrinterListInBackground(std::shared_ptr<PrintingService> service, QObject *context,
                                 std::function<void(const LoadedPrinterList &)> loaded);

// The printer field: the name shown, and whether the chosen printer must fall back to the first
// (none chosen, or no printer of the list holds its name).
struct PrinterFieldChoice {
    QString shownName;
    bool chooseFirst = false;
};
PrinterFieldChoice printerFieldChoice(const QList<PrinterRecord> &printers, const std::optional<PrinterRecord> &chosen);
// The first printer of the list with this name.
std::optional<PrinterRecord> printerNamed(const QList<PrinterRecord> &printers, const QString &name);
