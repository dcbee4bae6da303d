// The print job of 999 copies of a 40 × 30 mm label, portrait and landscape, through the Qt printing
// service; reports the PDF size and how many pictures it stores. One copy of the busy 100 × 150 mm label for
// printers of 300 and 600 dpi, with the process's peak memory.
// With --job it builds one job in this process and reports its time and the process's peak memory, the
// figure bench/whole_process.py compares:   bench_print_job --job [label.qbl] [--copies N] [--landscape]
// [--dpi N] [--out job.pdf | --spool QUEUE] [--budget]; --dpi draws it for a printer that declares N dots per inch,
// --out writes the job as the window prints it to a file for such a printer whose paper is the label's size,
// --spool sends it to the system's queue as the window's Print does, and --budget fails a job whose peak is past
// the budget every job keeps (kJobPeakBudgetMiB).

#include "bench_labels.h"
#include "bench_support.h"
#include "platform/drawing_threads.h"
#include "print/label_export_canvas.h"
#include "print/label_pdf_copies.h"
#include "print/label_print_confirm.h"
#include "print/pdf_file_print.h"
#include "print/qt_printing_service.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

void BM_Job999Copies(benchmark::State &state, bool landscape)
{
    const Json label = benchLabel("shelf_40x30.qbl");
    QtPrintingService service;
    LabelPrintJob job;
    for (auto _ : state)
        job = buildLabelPrintJobPdf(service, label, landscape, 999);
    state.counters["pdf_bytes"] = static_cast<double>(job.pdf.size());
    state.counters["pictures"] = static_cast<double>(job.pdf.count("/Subtype /Image"));
    state.counters["merged"] = job.mergedOk;
}
BENCHMARK_CAPTURE(BM_Job999Copies, portrait, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Job999Copies, landscape, true)->Unit(benchmark::kMillisecond)->UseRealTime();

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One copy of the busy 100 × 150 mm label drawn for a printer of `dpi`, laid on paper of its size as the window
// lays it; peak_MiB is the process's peak after the case. The 300 dpi case runs first, so the 600 dpi one's peak is
// its own (its picture is four times larger); compare fresh processes with --job for exact peaks.
void BM_BusyLabelJob(benchmark::State &state, int dpi)
{
    const Json label = benchLabel("busy_100x150.qbl");
    QtPrintingService service;
    PdfPageFormat paper = LabelExportCanvas::pdfPageFormatWithPrintOffset(label);
    paper.dotsPerInch = jobDotsPerInch(dpi);
    QByteArray laid;
    for (auto _ : state) {
        const LabelPrintJob job = buildLabelPrintJobPdf(service, label, false, 1, paper.dotsPerInch);
        laid = composeLabelPdfOntoSystemPaper(service, job, label, paper);
    }
    state.counters["pdf_bytes"] = static_cast<double>(laid.size());
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK_CAPTURE(BM_BusyLabelJob, 300dpi, 300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BusyLabelJob, 600dpi, 600)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a job may take at most, whatever the label: the largest label the program allows (10 columns of 999 × 999 mm)
// printed to a file at 300 dpi, each page rendered a band at a time at the printer's dots, or spooled. With --budget
// a job past it fails.
constexpr double kJobPeakBudgetMiB = 768;

// The job as the window prints it to a file for a printer of `dpi` whose paper is the label's size: laid onto that
// paper, each page rendered at the printer's dots and laid one pixel a dot from the page's corner.
bool printToFile(QtPrintingService &service, const LabelPrintJob &job, const Json &label, double dpi,
                 const QString &out)
{
    PdfPageFormat paper = LabelExportCanvas::pdfPageFormatWithPrintOffset(label);
    paper.dotsPerInch = dpi;
    return printPdfPagesToFile(out, paper.dotsPerInch,
                               PdfPrintJob(composeLabelPdfOntoSystemPaper(service, job, label, paper),
                                           job.identicalPages.has_value()));
}

// The window's road from Print to the queue: built, laid onto the queue's own paper and spooled, titled `name`.
PrintOutcome spoolTo(QtPrintingService &service, const Json &label, const QString &name, const QString &queue,
                     int copies, bool landscape)
{
    LabelPrintSettings settings;
    settings.labelData = label;
    settings.labelName = name;
    settings.printers = service.listPrinters();
    for (const PrinterRecord &printer : std::as_const(settings.printers))
        if (printer.name == queue)
            settings.printer = printer;
    if (!settings.printer)
        return PrintOutcome::failedBecause(QStringLiteral("no queue ") + queue);
    settings.copiesText = QString::number(copies);
    settings.landscape = landscape;
    return confirmLabelPrint(service, settings, [] { return true; });
}

int buildOneJob(const QStringList &arguments)
{
    QString labelPath = QStringLiteral(QEMBRA_BENCH_LABELS "/shelf_40x30.qbl");
    int copies = 999;
    std::optional<int> declaredDpi;
    QString out;
    QString queue;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--copies" && i + 1 < arguments.size())
            copies = arguments[++i].toInt();
        else if (arguments[i] == "--dpi" && i + 1 < arguments.size())
            declaredDpi = arguments[++i].toInt();
        else if (arguments[i] == "--out" && i + 1 < arguments.size())
            out = arguments[++i];
        else if (arguments[i] == "--spool" && i + 1 < arguments.size())
            queue = arguments[++i];
        else if (!arguments[i].startsWith("--"))
            labelPath = arguments[i];
    }
    const bool landscape = arguments.contains("--landscape");
    try {
        const Json label = readLabelFile(labelPath);
        QtPrintingService service;
        QElapsedTimer timer;
        timer.start();
        qint64 bytes = 0;
        double ms = 0;
        if (!queue.isEmpty()) {
            const PrintOutcome spooled =
                spoolTo(service, label, QFileInfo(labelPath).completeBaseName(), queue, copies, landscape);
            ms = timer.nsecsElapsed() / 1e6;
            // A job not printed, or one the queue holds, is said as the window says it.
            if (!spooled.reason.isEmpty())
                std::fprintf(stderr, "[PrintJob] %s\n", qPrintable(spooled.reason));
            if (!spooled.taken())
                return 1;
        } else {
            const LabelPrintJob job =
                buildLabelPrintJobPdf(service, label, landscape, copies, jobDotsPerInch(declaredDpi));
            ms = timer.nsecsElapsed() / 1e6;
            bytes = job.pdf.size();
            if (!out.isEmpty() && !printToFile(service, job, label, jobDotsPerInch(declaredDpi), out)) {
                std::fprintf(stderr, "[PrintJob] %s cannot be written\n", qPrintable(out));
                return 1;
            }
        }
        const double peak = peakMiB();
        std::printf("job: %.1f ms, %lld bytes, peak %.1f MiB (budget %.0f MiB)\n", ms, static_cast<long long>(bytes),
                    peak, kJobPeakBudgetMiB);
        if (arguments.contains("--budget") && peak > kJobPeakBudgetMiB) {
            std::fprintf(stderr, "[PrintJob] peak %.1f MiB is past the budget of %.0f MiB\n", peak, kJobPeakBudgetMiB);
            return 2;
        }
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "[PrintJob] %s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatformUnlessChosen();
    QGuiApplication app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    // A refused picture or label is said in the user's language, as the program says it.
    loadProgramTexts();
    if (QCoreApplication::arguments().contains("--job")) {
        // The pipeline's console lines stay out of the job's report; what the program would warn of is said.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type != QtInfoMsg && type != QtDebugMsg)
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
        return buildOneJob(QCoreApplication::arguments());
    }
    return runBenchmarks(argc, argv);
}
