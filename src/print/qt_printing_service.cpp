#include "print/qt_printing_service.h"

#include "platform/translations.h"
#include "platform/ui_thread_call.h"
#include "print/cups_spool.h"
#include "print/label_export_error.h"
#include "print/open_printer_settings_io.h"
#include "print/pdf_file_print.h"
#include "print/pdf_rasteriser.h"
#include "print/print_outcome_texts.h"
#include "print/printer_resolution.h"
#include "print/roll_cut.h"

#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// Workers ask the print system one at a time: Qt's printer classes are not made for several threads at once, and
// libcups looks its server's host up through gethostbyname, whose answer is one buffer for the whole process.
std::mutex printSystemLock;

// Page sizes nearer than this to the paper's are the paper (Qt keeps a printer's papers in whole points).
constexpr double kSamePaperPt = 1.0;

std::optional<QString> textOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void takePrintersOwnPaper(QPrinter &printer, const QPrinterInfo &info)
{
    // Qt starts every printer on the locale's paper with margins of its own; the job goes on the medium the
    // printer is set up with (its driver's default, or what was chosen for the queue) within the margins its
    // driver cannot print on.
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

// The printer set up as a direct print uses it; none for a printer the print system does not know.
std::unique_ptr<QPrinter> onOwnPaper(const PrinterRecord &printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.url);
    if (info.isNull())
        return nullptr;
    auto device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    takePrintersOwnPaper(*device, info);
    return device;
}

// Whether the user confirmed the page properties of the print dialog (its paper among them).
bool pagePropertiesConfirmed(const QPrintDialog &dialog)
{
    const QList<QDialog *> properties = dialog.findChildren<QDialog *>();
    return std::any_of(properties.begin(), properties.end(),
                       [](const QDialog *page) { return page->result() == QDialog::Accepted; });
}

// What the layout gives for the paper, printed by `print`; a layout that refuses the paper (a label no page of it
// holds) prints nothing and says why.
PrintOutcome printLaidOut(const PdfLayoutCallback &onLayout, const PdfPageFormat &paper,
                          const std::function<PrintOutcome(const PdfPrintJob &)> &print)
{
    PdfPrintJob job;
    try {
        job = onLayout(paper);
    } catch (const std::exception &refused) {
        return PrintOutcome::failedBecause(QString::fromUtf8(refused.what()));
    }
    return print(job);
}

// Prints on the printer's queue as the print system finds it: a queue gone or refusing jobs gets nothing; a job the
// print system holds, or a paused printer holds once it has the job, waits and says so.
PrintOutcome printOnQueue(QPrinter &printer, const PdfLayoutCallback &onLayout)
{
    const QString name = printer.printerName();
    const PrintQueueState state = printQueueState(name);
    if (state == PrintQueueState::gone)
        return PrintOutcome::failedBecause(printerGoneSentence(name));
    if (state == PrintQueueState::rejecting)
        return PrintOutcome::failedBecause(printerRejectingSentence(name));
    const PrintOutcome printed = printOnPrinterPaper(printer, onLayout);
    if (printed.state == PrintOutcome::State::done && printQueueState(name) == PrintQueueState::paused)
        return PrintOutcome::heldBecause(printerPausedSentence(name));
    return printed;
}

} // namespace

QtPrintingService::QtPrintingService(QWidget *dialogParent) : _dialogParent(dialogParent) {}

PrintingCapabilities QtPrintingService::capabilities()
{
    return {true, true, true, true};
}

QList<PrinterRecord> QtPrintingService::listPrinters()
{
    const std::lock_guard lock(printSystemLock);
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
        record.dotsPerInch = printerJobDotsPerInch(record.url);
        printers.append(record);
    }
    return printers;
}

void QtPrintingService::rasterisePdf(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                                     const PdfRasterSink &onPage)
{
    rasterisePdfPages(pdf, dpi, pages, onPage);
}

PrintOutcome QtPrintingService::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = callOnUiThread([this, &folder, &fileName] {
        return QFileDialog::getSaveFileName(_dialogParent, QString(), QDir(folder).filePath(fileName),
                                            QStringLiteral("PDF (*.pdf)"));
    });
    if (path.isEmpty())
        return PrintOutcome::cancelled();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit())
        return PrintOutcome::succeeded();
    return PrintOutcome::failedBecause(file.errorString());
}

PrintOutcome QtPrintingService::layoutPdf(const PdfPageFormat &format, const QString &jobName,
                                          const PdfLayoutCallback &onLayout)
{
    // Held for the whole print, the dialog included: Qt's print dialog calls libcups on the window's thread, and no
    // worker may call it meanwhile (other print work waits until the dialog is answered). The window's thread never
    // takes the lock, so it shows the dialog while this worker holds it.
    const std::lock_guard lock(printSystemLock);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    const QPageLayout suggested(QPageSize(format.size(), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                QPageLayout::Portrait, format.margins, QPageLayout::Point);
    printer.setPageLayout(suggested);
    // Whether the user set the page in the dialog's properties; none when the dialog was cancelled.
    const std::optional<bool> paperChosen = callOnUiThread([this, &printer]() -> std::optional<bool> {
        QPrintDialog dialog(&printer, _dialogParent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return pagePropertiesConfirmed(dialog);
    });
    if (!paperChosen)
        return PrintOutcome::cancelled();
    // A file gets the suggested page unless the user set the page in the dialog's properties (Qt's dialog leaves the
    // locale's paper on it whatever page it was given), and is written here: Qt's writer gives whole points.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        PdfPageFormat paper = *paperChosen ? printerPaper(printer) : format;
        // No printer declares its dots for a file.
        paper.dotsPerInch = jobDotsPerInch(std::nullopt);
        const QString path = printer.outputFileName();
        return printLaidOut(onLayout, paper, [&](const PdfPrintJob &job) {
            return printPdfPagesToFile(path, paper.dotsPerInch, job)
                       ? PrintOutcome::succeeded()
                       : PrintOutcome::failedBecause(printFileNotWrittenSentence(path));
        });
    }
    // A printer chosen there prints on its own paper, as a direct print does.
    if (!*paperChosen)
        takePrintersOwnPaper(printer, QPrinterInfo::printerInfo(printer.printerName()));
    return printOnQueue(printer, onLayout);
}

PrintOutcome QtPrintingService::directPrintPdf(const PrinterRecord &printer, const PdfPageFormat &,
                                               const QString &jobName, const PdfLayoutCallback &onLayout)
{
    const std::lock_guard lock(printSystemLock);
    const std::unique_ptr<QPrinter> device = onOwnPaper(printer);
    if (!device)
        return PrintOutcome::failedBecause(printerGoneSentence(printer.name));
    device->setDocName(jobName);
    return printOnQueue(*device, onLayout);
}

std::optional<PdfPageFormat> QtPrintingService::directPrintPaper(const PrinterRecord &printer)
{
    const std::lock_guard lock(printSystemLock);
    const std::unique_ptr<QPrinter> device = onOwnPaper(printer);
    return device ? std::optional(printerPaper(*device)) : std::nullopt;
}

std::optional<QUrl> QtPrintingService::printerSettingsPage(const PrinterRecord &printer)
{
    const std::lock_guard lock(printSystemLock);
    return cupsPrinterMoreInfo(printer.url);
}

PdfPageFormat printerPaper(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    QSizeF paper = layout.fullRect(QPageLayout::Point).size();
    // Qt rounds the paper to whole points; where it is the printer's medium, the medium's own size.
    const std::optional<QSizeF> medium = printerDeclaredMediumPoints(printer.printerName());
    if (medium && std::abs(medium->width() - paper.width()) < kSamePaperPt
        && std::abs(medium->height() - paper.height()) < kSamePaperPt)
        paper = *medium;
    const bool takesCustomSizes = QPrinterInfo::printerInfo(printer.printerName()).supportsCustomPageSizes();
    return {paper.width(),
            paper.height(),
            layout.margins(QPageLayout::Point),
            printerJobDotsPerInch(printer.printerName()),
            takesCustomSizes,
            takesCustomSizes ? printerDeclaredCustomSizes(printer.printerName()) : std::nullopt};
}

namespace {

// The layout a page of `points` prints on: the paper, or a page of its own size (a picture's length cut from a
// roll) where the printer takes sizes of its own. The printer is left on the paper.
QPageLayout layoutForPage(QPrinter &printer, const QPageLayout &paper, const QSizeF &points)
{
    const QSizeF paperPoints = paper.fullRect(QPageLayout::Point).size();
    if (std::abs(points.width() - paperPoints.width()) < kSamePaperPt
        && std::abs(points.height() - paperPoints.height()) < kSamePaperPt)
        return paper;
    QPageLayout own(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                    QMarginsF());
    own.setMode(QPageLayout::FullPageMode);
    const bool taken = printer.setPageLayout(own);
    printer.setPageLayout(paper);
    return taken ? own : paper;
}

// Pages in a row that print on one layout. A spooler takes one medium a job, so each run is a job of its own.
struct PageRun {
    QPageLayout layout;
    QList<int> pages;
};

QList<PageRun> pageRuns(QPrinter &printer, const QPageLayout &paper, const QList<QSizeF> &sizes)
{
    QList<PageRun> runs;
    for (int page = 0; page < sizes.size(); ++page) {
        const QPageLayout layout =
            page > 0 && sizes[page] == sizes[page - 1] ? runs.last().layout : layoutForPage(printer, paper, sizes[page]);
        if (runs.isEmpty() || !runs.last().layout.isEquivalentTo(layout))
            runs.append({layout, {}});
        runs.last().pages.append(page);
    }
    return runs;
}

// The title of a job that is one of several made from one document, "photo (2 of 3).pdf": a queue that files
// jobs by title keeps each.
QString numberedJobName(const QString &name, int number, int count)
{
    const QLatin1String pdf(".pdf");
    const qsizetype end = name.endsWith(pdf, Qt::CaseInsensitive) ? name.size() - pdf.size() : name.size();
    return name.left(end) + QStringLiteral(" (%1 of %2)").arg(number).arg(count) + name.mid(end);
}

// The options Qt's print engine gives a job of the printer (those the print dialog set among them), with the
// medium of the run: the paper's name, or a medium of the run's own.
PrintJobOptions jobOptions(QPrinter &printer, const QPageLayout &paper, const PageRun &run, const QSizeF &medium)
{
    PrintJobOptions options;
    if (run.layout.isEquivalentTo(paper)) {
        options.emplace_back("media", paper.pageSize().key().toUtf8());
    } else {
        // The page size too: the printing system would otherwise name the medium's size in whole points.
        const QByteArray own = customMediaOption(medium.width(), medium.height());
        options.emplace_back("media", own);
        options.emplace_back("PageSize", own);
    }
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    // What the print dialog's printer properties set, in pairs, under the key Qt's CUPS support keeps them.
    constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList set = printer.printEngine()->property(cupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < set.size(); i += 2)
        options.emplace_back(set[i].toUtf8(), set[i + 1].toUtf8());
    return options;
}

// The medium a run's pages go out on: the paper where the run prints on it, else a medium of the pages' own size
// within the sizes the printer takes; none where the printer takes no size that holds them.
std::optional<QSizeF> runMedium(const QPageLayout &paperLayout, const PdfPageFormat &paper, const PageRun &run,
                                const QSizeF &runPage)
{
    if (run.layout.isEquivalentTo(paperLayout))
        return paper.size();
    return customMediumFor(paper, runPage, kSamePaperPt);
}

// One job of the printer where the printing system takes the program's own PDF: each page the medium's exact size,
// its picture one pixel a dot from the corner.
SpooledJob spoolRun(QPrinter &printer, const QPageLayout &paper, const QSizeF &medium, double dpi,
                    const PdfPrintJob &job, const PageRun &run)
{
    QByteArray pdf;
    try {
        pdf = pdfPagesOnDots(dpi, job, run.pages, medium);
    } catch (const std::exception &error) {
        return {0, QString::fromUtf8(error.what())};
    }
    if (pdf.isEmpty())
        return {0, trKey(QStringLiteral("print_failed"))};
    return spoolPdfJob(printer.printerName(), printer.docName(), pdf, jobOptions(printer, paper, run, medium));
}

// Whether the page rendered at `dpi` is one band: small enough to keep whole.
bool pageFitsOneBand(const QByteArray &pdf, int page, double dpi)
{
    const QSize pixels = pdfPagePixels(pdfPagePointSizes(pdf).value(page), dpi);
    return qint64(pixels.width()) * pixels.height() <= kPdfBandPixels;
}

// One job of the printer: the run's pages, each rendered at `dpi` and laid one pixel a printer dot from the corner
// of the medium it prints on (pictures of labels are drawn so), never finer: that only costs.
bool printRun(QPrinter &printer, const QPageLayout &paper, const QSizeF &medium, double dpi, const PdfPrintJob &job,
              const PageRun &run)
{
    const double devicePerPoint = printer.resolution() / 72.0;
    printer.setPageLayout(run.layout);
    // The printing system centres the paper's page Qt writes (in whole points) on the medium; a page of its own
    // size is its medium.
    const QSizeF written = run.layout.fullRect(QPageLayout::Point).size();
    const QPointF mediumCorner = run.layout.isEquivalentTo(paper)
                                     ? QPointF(written.width() - medium.width(), written.height() - medium.height()) / 2
                                     : QPointF();
    QPainter painter;
    bool failed = false;
    const auto startPage = [&] {
        failed = failed || (painter.isActive() ? !printer.newPage() : !painter.begin(&printer));
        // Qt's PDF engine stores pictures as JPEG unless told otherwise: its artefacts would print round the bars.
        if (!failed)
            painter.setRenderHint(QPainter::LosslessImageRendering);
        return !failed;
    };
    const PdfRasterSink printPage = [&](const QImage &page) {
        if (!startPage())
            return false;
        const QRectF onPaper = pagePictureOnDots(page.size(), dpi).translated(mediumCorner);
        painter.drawImage(QRectF(onPaper.topLeft() * devicePerPoint, onPaper.size() * devicePerPoint), page);
        return true;
    };
    // A page larger than a band is drawn a band at a time, each band where its rows lie in the page's picture.
    const PdfBandSink printBand = [&](const QImage &band, int top, const QSize &pixels) {
        if ((top == 0 && !startPage()) || failed)
            return;
        const QRectF onPaper = pagePictureOnDots(pixels, dpi).translated(mediumCorner);
        const double row = onPaper.height() / pixels.height();
        const QRectF rows(onPaper.left(), onPaper.top() + top * row, onPaper.width(), band.height() * row);
        painter.drawImage(QRectF(rows.topLeft() * devicePerPoint, rows.size() * devicePerPoint), band);
    };
    try {
        // Repeated pages share one picture, so the spooler gets one picture for a run of copies; when the
        // job says its pages are all the same, that picture is rendered only once. A page larger than a band is
        // never made whole.
        if (job.identicalPages && pageFitsOneBand(job.pdf, run.pages.first(), dpi))
            rasteriseIdenticalPdfPages(job.pdf, dpi, printPage);
        else
            rasterisePdfPagesInBands(job.pdf, dpi, run.pages, printBand, [&](int) { return !failed; });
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

PrintOutcome printPdfPages(QPrinter &printer, const PdfPageFormat &paper, const PdfPrintJob &job)
{
    const QString queue = printer.printerName();
    const auto notPrinted = [&queue](const QString &why) {
        return PrintOutcome::failedBecause(printJobNotTakenSentence(queue, why));
    };
    printer.setFullPage(true);
    QList<QSizeF> sizes;
    try {
        sizes = pdfPagePointSizes(job.pdf);
    } catch (const PrintingServiceError &error) {
        return notPrinted(QString::fromUtf8(error.what()));
    }
    const QPageLayout paperLayout = printer.pageLayout();
    const QList<PageRun> runs = pageRuns(printer, paperLayout, sizes);
    if (runs.isEmpty())
        return notPrinted(trKey(QStringLiteral("print_failed")));
    // Each run goes out on a medium the printer takes, or nothing goes out.
    QList<QSizeF> media;
    for (const PageRun &run : runs) {
        const QSizeF runPage = sizes[run.pages.first()];
        const std::optional<QSizeF> medium = runMedium(paperLayout, paper, run, runPage);
        if (!medium)
            return PrintOutcome::failedBecause(pageDoesNotFitSentence(queue, runPage, paper.customSizes->largest));
        media.append(*medium);
    }
    const QString name = printer.docName();
    const auto restoreName = qScopeGuard([&] { printer.setDocName(name); });
    const bool spooled = printSystemTakesOwnPdf() && printer.outputFormat() == QPrinter::NativeFormat;
    QList<int> taken;
    for (int run = 0; run < runs.size(); ++run) {
        if (runs.size() > 1)
            printer.setDocName(numberedJobName(name, run + 1, int(runs.size())));
        if (!spooled) {
            if (!printRun(printer, paperLayout, paper.size(), paper.dotsPerInch, job, runs[run]))
                return notPrinted(trKey(QStringLiteral("print_failed")));
            continue;
        }
        const SpooledJob handedOver = spoolRun(printer, paperLayout, media[run], paper.dotsPerInch, job, runs[run]);
        if (handedOver.id <= 0) {
            // Nothing half printed: the runs handed over before go as well.
            for (const int id : std::as_const(taken))
                cancelSpooledJob(queue, id);
            return notPrinted(handedOver.failure);
        }
        taken.append(handedOver.id);
    }
    // What became of the job is the print system's word on it, asked once it has every part.
    if (std::any_of(taken.begin(), taken.end(), spooledJobHeld))
        return PrintOutcome::heldBecause(printJobHeldSentence(queue));
    return PrintOutcome::succeeded();
}

} // namespace

PrintOutcome printOnPrinterPaper(QPrinter &printer, const PdfLayoutCallback &onLayout)
{
    const PdfPageFormat paper = printerPaper(printer);
    return printLaidOut(onLayout, paper, [&](const PdfPrintJob &job) { return printPdfPages(printer, paper, job); });
}
