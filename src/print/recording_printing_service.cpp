/*
 * Answers printing requests from public fields set beforehand and keeps a list of what was asked.
 * Each override builds a Call with callOf, adds its arguments and hands it to record, which
 * appends under the lock. The two ways of printing a laid-out job share print, and prints and
 * shares draw their result from nextOutcome. PDF rendering is the one part passed on to real code.
 */
#include "print/recording_printing_service.h"

#include "print/pdf_rasteriser.h"

namespace {

RecordingPrintingService::Call callOf(const QString &operation)
{
    RecordingPrintingService::Call call;
    call.operation = operation;
    return call;
}

} // namespace

QList<RecordingPrintingService::Call> RecordingPrintingService::callsOf(const QString &operation) const
{
    // Matches are copied while the lock is held, so the returned list stays unchanged when worker
    // threads record more calls.
    const QMutexLocker locked(&_callsLock);
    QList<Call> matching;
    for (const Call &call : calls) {
        if (call.operation == operation)
            matching.append(call);
    }
    return matching;
}

void RecordingPrintingService::record(Call call)
{
    const QMutexLocker locked(&_callsLock);
    calls.append(std::move(call));
}

PrintingCapabilities RecordingPrintingService::capabilities()
{
    record(callOf(QStringLiteral("capabilities")));
    return reportedCapabilities;
}

QList<PrinterRecord> RecordingPrintingService::listPrinters()
{
    // Recorded before the hook runs, so the call can already be found while whileListing holds the
    // thread, and a listing that then throws is recorded too.
    record(callOf(QStringLiteral("listPrinters")));
    if (whileListing)
        whileListing();
    if (failListing)
        throw PrintingServiceError("the printer list cannot be read");
    return printers;
}

void RecordingPrintingService::rasterisePdf(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                                            const PdfRasterSink &onPage)
{
    Call call = callOf(QStringLiteral("rasterisePdf"));
    call.pdf = pdf;
    call.dpi = dpi;
    call.pages = pages;
    record(call);
    if (whileRasterising)
        whileRasterising();
    rasterisePdfPages(pdf, dpi, pages, onPage);
}

PrintOutcome RecordingPrintingService::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    Call call = callOf(QStringLiteral("sharePdf"));
    call.pdf = pdf;
    call.name = fileName;
    record(call);
    return nextOutcome();
}

PrintOutcome RecordingPrintingService::layoutPdf(const PdfPageFormat &format, const QString &jobName,
                                         const PdfLayoutCallback &onLayout)
{
    Call call = callOf(QStringLiteral("layoutPdf"));
    call.format = format;
    call.name = jobName;
    return print(call, onLayout);
}

PrintOutcome RecordingPrintingService::directPrintPdf(const PrinterRecord &printer, const PdfPageFormat &format,
                                              const QString &jobName, const PdfLayoutCallback &onLayout)
{
    Call call = callOf(QStringLiteral("directPrintPdf"));
    call.printer = printer;
    call.format = format;
    call.name = jobName;
    return print(call, onLayout);
}

std::optional<PdfPageFormat> RecordingPrintingService::directPrintPaper(const PrinterRecord &printer)
{
    Call call = callOf(QStringLiteral("directPrintPaper"));
    call.printer = printer;
    record(call);
    return paper;
}

std::optional<QUrl> RecordingPrintingService::printerSettingsPage(const PrinterRecord &printer)
{
    Call call = callOf(QStringLiteral("printerSettingsPage"));
    call.printer = printer;
    record(call);
    return settingsPage;
}

PrintOutcome RecordingPrintingService::nextOutcome()
{
    // The empty check must come first, since takeFirst needs an element. With outcomes {false,
    // true}, three jobs end cancelled, succeeded, succeeded.
    return outcomes.isEmpty() || outcomes.takeFirst() ? PrintOutcome::succeeded() : PrintOutcome::cancelled();
}

PrintOutcome RecordingPrintingService::print(Call call, const PdfLayoutCallback &onLayout)
{
    // A set paper wins over the suggested format, which stays readable in call.format.
    call.paper = paper.value_or(call.format);
    try {
        call.pdf = onLayout(*call.paper).pdf;
    } catch (const std::exception &refused) {
        // A callback that throws leaves an entry with an empty pdf, and its queued outcome stays
        // for the next job.
        record(call);
        return PrintOutcome::failedBecause(QString::fromUtf8(refused.what()));
    }
    record(call);
    return nextOutcome();
}
