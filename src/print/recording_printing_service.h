#pragma once

#include "print/printing_service.h"

#include <QMutex>

#include <functional>
#include <optional>

// A printing service for tests: reports the capabilities and printers it is given, rasterises for
// real (Qt PDF), records every call, and "prints" by running the layout callback with a chosen paper.
class RecordingPrintingService : public PrintingService {
public:
    struct Call {
        QString operation; // "capabilities", "listPrinters", "rasterisePdf", "sharePdf", "layoutPdf", "directPrintPdf",
                           // "directPrintPaper", "printerSettingsPage"
        std::optional<PrinterRecord> printer;
        PdfPageFormat format;
        QString name;                       // file or job name
        QByteArray pdf;                     // the PDF shared, or what the layout callback returned
        std::optional<PdfPageFormat> paper; // the paper given to the layout callback
        double dpi = 0;
        std::optional<QList<int>> pages;
    };

    PrintingCapabilities reportedCapabilities{true, true, true, true};
    QList<PrinterRecord> printers;
    bool failListing = false;
    // The paper the layout callbacks are run with (none: the suggested format) and direct prints report.
    std::optional<PdfPageFormat> paper;
    // Outcomes of the next prints and shares, in order (false: not done, as a cancelled dialog, saying nothing);
    // success once they run out.
    QList<bool> outcomes;
    QList<Call> calls; // written under a lock: printers are listed and jobs sent on worker threads
    // Runs inside listPrinters, on the thread that lists (a test holds a slow printing system there).
    std::function<void()> whileListing;
    // Runs inside rasterisePdf before the pages are rendered, on the thread that renders (a test holds a slow
    // preview there).
    std::function<void()> whileRasterising;
    // What printerSettingsPage answers.
    std::optional<QUrl> settingsPage;

    QList<Call> callsOf(const QString &operation) const;

    PrintingCapabilities capabilities() override;
    QList<PrinterRecord> listPrinters() override;
    void rasterisePdf(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                      const PdfRasterSink &onPage) override;
    PrintOutcome sharePdf(const QByteArray &pdf, const QString &fileName) override;
    PrintOutcome layoutPdf(const PdfPageFormat &format, const QString &jobName,
                           const PdfLayoutCallback &onLayout) override;
    PrintOutcome directPrintPdf(const PrinterRecord &printer, const PdfPageFormat &format, const QString &jobName,
                        const PdfLayoutCallback &onLayout) override;
    std::optional<PdfPageFormat> directPrintPaper(const PrinterRecord &printer) override;
    std::optional<QUrl> printerSettingsPage(const PrinterRecord &printer) override;

private:
    void record(Call call);
    PrintOutcome nextOutcome();
    PrintOutcome print(Call call, const PdfLayoutCallback &onLayout);
    mutable QMutex _callsLock;
};
