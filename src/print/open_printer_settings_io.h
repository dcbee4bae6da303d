#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The printing preferences of a printer, as the operating system shows them.
struct PrinterPreferencesCommand {
    QString program;
    QStringList arguments;
};
// Windows: "rundll32" started directly with the printer's name as one argument. None for a name
// holding a double quote or a control character, which rundll32 would split or misread.
std::optional<PrinterPreferencesCommand> windowsPrinterPreferencesCommand(const QString &printerName);
// Elsewhere: the print system's own page of the queue.
QUrl cupsPrinterPageUrl(const QString &queueName);

// Opens the preferences without waiting; failures are not shown to the user.
void openPrinterPrintingPreferences(const QString &printerName);
