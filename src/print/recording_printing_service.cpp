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
    rasterisePdfPages(pdf, dpi, pages, onPage);
}

bool RecordingPrintingService::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    Call call = callOf(QStringLiteral("sharePdf"));
    call.pdf = pdf;
    call.name = fileName;
    record(call);
    return nextOutcome();
}

bool RecordingPrintingService::layoutPdf(const PdfPageFormat &format, const QString &jobName,
                                         const PdfLayoutCallback &onLayout)
{
    Call call = callOf(QStringLiteral("layoutPdf"));
    call.format = format;
    call.name = jobName;
    return print(call, onLayout);
}

bool RecordingPrintingService::directPrintPdf(const PrinterRecord &printer, const PdfPageFormat &format,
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

bool RecordingPrintingService::nextOutcome()
{
    return outcomes.isEmpty() ? true : outcomes.takeFirst();
}

bool RecordingPrintingService::print(Call call, const PdfLayoutCallback &onLayout)
{
    call.paper = paper.value_or(call.format);
    call.pdf = onLayout(*call.paper).pdf;
    record(call);
    return nextOutcome();
}
