#include "print/open_printer_settings_io.h"

#include "platform/toast.h"
#include "platform/translations.h"
#include "print/cups_spool.h"
#include "print/print_work_in_background.h"
#include "print/printing_service.h"

#include <QDebug>
#include <QDesktopServices>
#include <QPointer>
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

namespace {

// Whether CUPS's server name (none, a local socket's path, a host or an address) is this computer's local socket.
bool isLocalSocket(const QString &server)
{
    return server.isEmpty() || server.startsWith(QLatin1Char('/'));
}

// The host of a server name that is not a local socket, as QUrl and libcups take it: an IPv6 address comes in
// brackets, which both add themselves. CUPS keeps the server's port apart.
QString serverHost(const QString &server)
{
    if (server.startsWith(QLatin1Char('[')) && server.endsWith(QLatin1Char(']')))
        return server.mid(1, server.size() - 2);
    return server;
}

} // namespace

QUrl cupsPrinterPageUrl(const QString &queueName, const QString &server, int port)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    if (isLocalSocket(server)) {
        url.setHost(QStringLiteral("localhost"));
        url.setPort(631);
    } else {
        url.setHost(serverHost(server));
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

#ifdef QEMBRA_HAS_CUPS
namespace {

// A connection of its own to the server at `host`:`port`, given up after a few seconds.
constexpr int kAnswerWithinMs = 5000;

std::optional<QUrl> askMoreInfo(const char *host, int port, const char *printerUri)
{
    std::unique_ptr<http_t, void (*)(http_t *)> http(
        httpConnect2(host, port, nullptr, AF_UNSPEC, cupsEncryption(), 1, kAnswerWithinMs, nullptr), httpClose);
    if (!http)
        return std::nullopt;
    httpSetTimeout(http.get(), kAnswerWithinMs / 1000.0, nullptr, nullptr);
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-more-info");
    std::unique_ptr<ipp_t, void (*)(ipp_t *)> response(cupsDoRequest(http.get(), request, "/"), ippDelete);
    if (!response)
        return std::nullopt;
    ipp_attribute_t *page = ippFindAttribute(response.get(), "printer-more-info", IPP_TAG_URI);
    const char *text = page ? ippGetString(page, 0, nullptr) : nullptr;
    if (!text)
        return std::nullopt;
    const QUrl url(QString::fromUtf8(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> cupsPrinterMoreInfo(const QString &queueName)
{
    const QByteArray queue = cupsQueueName(queueName);
    // The server names the page after the address it was asked at: asked over the network, where a browser reaches
    // it too. A server reached through its local socket is asked on this computer at its port (ippPort, IPP_PORT);
    // asked through the socket it names the page on "localhost" without a port.
    const QString server = QString::fromUtf8(cupsServer());
    const QString host = isLocalSocket(server) ? QStringLiteral("localhost") : serverHost(server);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, host.toUtf8().constData(), ippPort(),
                     "/printers/%s", queue.constData());
    if (std::optional<QUrl> page = askMoreInfo(host.toUtf8().constData(), ippPort(), uri))
        return page;
    // The socket's answer serves only where it names a port.
    if (std::optional<QUrl> page = askMoreInfo(cupsServer(), ippPort(), uri); page && page->port() > 0)
        return page;
    return std::nullopt;
}
#else
std::optional<QUrl> cupsPrinterMoreInfo(const QString &)
{
    return std::nullopt;
}
#endif

namespace {

void openPage(const QUrl &page, QWidget *over)
{
    if (!QDesktopServices::openUrl(page)) {
        qInfo().noquote() << "[printerPreferences] the printer page did not open";
        if (over)
            Toast::showOver(over, trKey(QStringLiteral("printer_settings_not_opened"),
                                        {{QStringLiteral("address"), page.toString()}}));
    }
}

} // namespace

void openPrinterPrintingPreferences(std::shared_ptr<PrintingService> service, const PrinterRecord &printer,
                                    QWidget *over)
{
#ifdef Q_OS_WIN
    Q_UNUSED(service);
    Q_UNUSED(over);
    const std::optional<PrinterPreferencesCommand> command = windowsPrinterPreferencesCommand(printer.name);
    if (!command) {
        qWarning().noquote() << "[printerPreferences] refused a printer name rundll32 cannot take";
        return;
    }
    if (!QProcess::startDetached(command->program, command->arguments))
        qWarning().noquote() << "[printerPreferences] rundll32 did not start";
#else
    // The print system is asked on a worker, under its lock; the page opens on the window's thread.
    const QPointer<QWidget> shownOver = over;
    runPrintWorkInBackground<std::optional<QUrl>>(
        std::move(service), over,
        [printer](PrintingService &printing) { return printing.printerSettingsPage(printer); },
        [shownOver, name = printer.name](std::optional<std::optional<QUrl>> page) {
            openPage(page.value_or(std::nullopt).value_or(cupsPrinterPageUrl(name)), shownOver);
        });
#endif
}
