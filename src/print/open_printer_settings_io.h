#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QWidget;

// The printing preferences of a printer, as the operating system shows them.
struct PrinterPreferencesCommand {
    QString program;
    QStringList arguments;
};
// Windows: "rundll32" started directly with the printer's name as one argument. None for a name
// holding a double quote or a control character, which rundll32 would split or misread.
std::optional<PrinterPreferencesCommand> windowsPrinterPreferencesCommand(const QString &printerName);
// Elsewhere: the print system's own page of the queue, on the CUPS server the program prints to (its client
// settings or CUPS_SERVER): `server` as CUPS names it, a host (a name or an address) served at `port`, or the path
// of a local socket, which a browser cannot open: then this computer's own, localhost:631.
QUrl cupsPrinterPageUrl(const QString &queueName, const QString &server, int port);
// The same on the server the program prints to.
QUrl cupsPrinterPageUrl(const QString &queueName);

// The queue's own page as the CUPS server printed to gives it ("printer-more-info"), asked over the network (a server
// reached through its local socket at this computer's IPP port), so that the page names the server and port a
// browser reaches it at; none where the server gives none. Calls into libcups: under the print-system lock.
std::optional<QUrl> cupsPrinterMoreInfo(const QString &queueName);

class PrintingService;
struct PrinterRecord;

// Opens the preferences without waiting: on Windows rundll32; elsewhere the printer's own page as the printing
// service gives it (asked on a worker), else the queue's page on the server printed to. When no browser opens the
// page, a toast over the window of `over` says so, in the user's language, with the page's address.
void openPrinterPrintingPreferences(std::shared_ptr<PrintingService> service, const PrinterRecord &printer,
                                    QWidget *over);
