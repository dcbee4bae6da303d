#pragma once

#include "print/printing_service.h"

#include <QPointer>
#include <QWidget>

class QPrinter;

// The system's printing service through Qt: printers from the print system (CUPS here), the Qt print
// dialog, direct printing on a printer's own paper, PDF pages rasterised with Qt PDF, and sharing as
// saving through a file dialog. Dialogs are modal to the given window.
class QtPrintingService : public PrintingService {
public:
    explicit QtPrintingService(QWidget *dialogParent = nullptr);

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
    QPointer<QWidget> _dialogParent;
};

// The paper a printer is set up with: its full size and printable margins in points.
PdfPageFormat printerPaper(const QPrinter &printer);
// Lays the job out on the printer's paper (printerPaper, read once) and prints the PDF's pages, rasterised at
// the paper's dots per inch, each on a page of its own size where the printer takes it (else on the paper, from
// its top-left corner); pages of another size than the one before start a job of their own, and several jobs
// carry the printer's document name numbered ("photo (2 of 3).pdf"). A page that no medium of the printer holds
// prints nothing, and a job the print system did not take whole takes the jobs handed over before it out again: the
// outcome says why.
PrintOutcome printOnPrinterPaper(QPrinter &printer, const PdfLayoutCallback &onLayout);
