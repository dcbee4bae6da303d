#include "print/open_printer_settings_io.h"

#include "platform/toast.h"
#include "platform/translations.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>

#ifdef QEMBRA_HAS_CUPS
#include <cups/cups.h>
#endif

std::optional<PrinterPreferencesCommand> windowsPrinterPreferencesCommand(const QString &printerName)
{
    for (const QChar c : printerName)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return std::nullopt;
    return PrinterPreferencesCommand{
        QStringLiteral("rundll32"),
        {QStringLiteral("printui.dll,PrintUIEntry"), QStringLiteral("/e"), QStringLiteral("/n"), printerName}};
}

QUrl cupsPrinterPageUrl(const QString &queueName, const QString &server, int port)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    if (server.isEmpty() || server.startsWith(QLatin1Char('/'))) {
        url.setHost(QStringLiteral("localhost"));
        url.setPort(631);
    } else {
        // An IPv6 address comes in brackets, which QUrl adds itself.
        QString host = server;
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
            host = host.mid(1, host.size() - 2);
        url.setHost(host);
        url.setPort(port > 0 ? port : 631);
    }
    url.setPath(QStringLiteral("/printers/") + QString::fromLatin1(QUrl::toPercentEncoding(queueName)),
                QUrl::StrictMode);
    return url;
}

QUrl cupsPrinterPageUrl(const QString &queueName)
{
#ifdef QEMBRA_HAS_CUPS
    return cupsPrinterPageUrl(queueName, QString::fromUtf8(cupsServer()), ippPort());
#else
    return cupsPrinterPageUrl(queueName, QString(), 631);
#endif
}

void openPrinterPrintingPreferences(const QString &printerName, QWidget *over)
{
#ifdef Q_OS_WIN
    Q_UNUSED(over);
    const std::optional<PrinterPreferencesCommand> command = windowsPrinterPreferencesCommand(printerName);
    if (!command) {
        qWarning().noquote() << "[printerPreferences] refused a printer name rundll32 cannot take";
        return;
    }
    if (!QProcess::startDetached(command->program, command->arguments))
        qWarning().noquote() << "[printerPreferences] rundll32 did not start";
#else
    const QUrl page = cupsPrinterPageUrl(printerName);
    if (!QDesktopServices::openUrl(page)) {
        qInfo().noquote() << "[printerPreferences] the printer page did not open";
        Toast::showOver(over, trKey(QStringLiteral("printer_settings_not_opened"),
                                    {{QStringLiteral("address"), page.toString()}}));
    }
#endif
}
