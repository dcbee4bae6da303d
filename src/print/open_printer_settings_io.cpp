#include "print/open_printer_settings_io.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>

std::optional<PrinterPreferencesCommand> windowsPrinterPreferencesCommand(const QString &printerName)
{
    for (const QChar c : printerName)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return std::nullopt;
    return PrinterPreferencesCommand{
        QStringLiteral("rundll32"),
        {QStringLiteral("printui.dll,PrintUIEntry"), QStringLiteral("/e"), QStringLiteral("/n"), printerName}};
}

QUrl cupsPrinterPageUrl(const QString &queueName)
{
    return QUrl::fromEncoded("http://localhost:631/printers/" + QUrl::toPercentEncoding(queueName), QUrl::StrictMode);
}

void openPrinterPrintingPreferences(const QString &printerName)
{
#ifdef Q_OS_WIN
    const std::optional<PrinterPreferencesCommand> command = windowsPrinterPreferencesCommand(printerName);
    if (!command) {
        qWarning().noquote() << "[printerPreferences] refused a printer name rundll32 cannot take";
        return;
    }
    if (!QProcess::startDetached(command->program, command->arguments))
        qWarning().noquote() << "[printerPreferences] rundll32 did not start";
#else
    if (!QDesktopServices::openUrl(cupsPrinterPageUrl(printerName)))
        qWarning().noquote() << "[printerPreferences] the printer page did not open";
#endif
}
