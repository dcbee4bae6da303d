#include "print/qt_printing_service.h"

#include "print/pdf_rasteriser.h"

#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Job pages hold pictures of 288 dpi at most (the label itself is finer only in a one-copy job):
// rendering them finer only costs time.
constexpr double kMaxPrintDpi = 300.0;

std::optional<QString> textOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QtPrintingService::QtPrintingService(QWidget *dialogParent) : _dialogParent(dialogParent) {}

PrintingCapabilities QtPrintingService::capabilities()
{
    return {true, true, true, true};
}

QList<PrinterRecord> QtPrintingService::listPrinters()
{
    QList<PrinterRecord> printers;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        PrinterRecord record;
        record.url = info.printerName();
        record.name = info.printerName().isEmpty() ? record.url : info.printerName();
        record.model = textOrNone(info.makeAndModel());
        record.location = textOrNone(info.location());
        record.comment = textOrNone(info.description());
        record.isDefault = info.isDefault();
        record.isAvailable = info.state() != QPrinter::Error;
        printers.append(record);
    }
    return printers;
}

void QtPrintingService::rasterisePdf(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                                     const PdfRasterSink &onPage)
{
    rasterisePdfPages(pdf, dpi, pages, onPage);
}

bool QtPrintingService::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(_dialogParent, QString(), QDir(folder).filePath(fileName),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}

bool QtPrintingService::layoutPdf(const PdfPageFormat &format, const QString &jobName,
                                  const PdfLayoutCallback &onLayout)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setPageLayout(QPageLayout(QPageSize(format.size(), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, format.margins, QPageLayout::Point));
    QPrintDialog dialog(&printer, _dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printPdfPages(printer, onLayout(printerPaper(printer)));
}

bool QtPrintingService::directPrintPdf(const PrinterRecord &printer, const PdfPageFormat &, const QString &jobName,
                                       const PdfLayoutCallback &onLayout)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.url);
    if (info.isNull())
        return false;
    // The printer keeps its own paper and settings; the job is laid out onto that paper.
    QPrinter device(info, QPrinter::HighResolution);
    device.setDocName(jobName);
    return printPdfPages(device, onLayout(printerPaper(device)));
}

PdfPageFormat printerPaper(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    return {paper.width(), paper.height(), layout.margins(QPageLayout::Point)};
}

bool printPdfPages(QPrinter &printer, const PdfPrintJob &job)
{
    const double dpi = std::min<double>(printer.resolution(), kMaxPrintDpi);
    const double devicePerPoint = printer.resolution() / 72.0;
    printer.setFullPage(true);
    QPainter painter;
    bool failed = false;
    const PdfRasterSink printPage = [&](const QImage &page) {
        failed = painter.isActive() ? !printer.newPage() : !painter.begin(&printer);
        if (failed)
            return false;
        const QSizeF points = QSizeF(page.size()) * 72.0 / dpi;
        painter.drawImage(QRectF(QPointF(), points * devicePerPoint), page);
        return true;
    };
    try {
        // Repeated pages share one picture, so the spooler gets one picture for a run of copies; when the
        // job says its pages are all the same, that picture is rendered only once.
        if (job.identicalPages)
            rasteriseIdenticalPdfPages(job.pdf, dpi, printPage);
        else
            rasterisePdfPages(job.pdf, dpi, std::nullopt, shareRepeatedPictures(printPage));
    } catch (const PrintingServiceError &) {
        failed = true;
    }
    if (!painter.isActive())
        return false;
    // Ending the painter hands the job to the spooler, also after a failure (then as an aborted job).
    if (failed)
        printer.abort();
    return painter.end() && !failed && printer.printerState() != QPrinter::Error;
}
