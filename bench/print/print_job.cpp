// The print job of 999 copies of a 40 × 30 mm label, portrait and landscape, through the Qt printing
// service; reports the PDF size and how many pictures it stores.
// With --job it builds one job in this process and reports its time and the process's peak memory, the
// figure bench/whole_process.py compares:   bench_print_job --job [label.qbl] [--copies N] [--landscape]
// [--dpi N] [--out job.pdf]; --dpi draws it for a printer that declares N dots per inch, and --out writes the
// job as it goes to such a printer whose paper is the label's size.

#include "bench_labels.h"
#include "platform/drawing_threads.h"
#include "print/label_export_canvas.h"
#include "print/label_pdf_copies.h"
#include "print/qt_printing_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSaveFile>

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

int buildOneJob(const QStringList &arguments)
{
    QString labelPath = QStringLiteral(QEMBRA_BENCH_LABELS "/shelf_40x30.qbl");
    int copies = 999;
    std::optional<int> declaredDpi;
    QString out;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--copies" && i + 1 < arguments.size())
            copies = arguments[++i].toInt();
        else if (arguments[i] == "--dpi" && i + 1 < arguments.size())
            declaredDpi = arguments[++i].toInt();
        else if (arguments[i] == "--out" && i + 1 < arguments.size())
            out = arguments[++i];
        else if (!arguments[i].startsWith("--"))
            labelPath = arguments[i];
    }
    try {
        const Json label = readLabelFile(labelPath);
        QtPrintingService service;
        QElapsedTimer timer;
        timer.start();
        const LabelPrintJob job = buildLabelPrintJobPdf(service, label, arguments.contains("--landscape"), copies,
                                                        jobDotsPerInch(declaredDpi));
        const double ms = timer.nsecsElapsed() / 1e6;
        PdfPageFormat paper = LabelExportCanvas::pdfPageFormatWithPrintOffset(label);
        paper.dotsPerInch = jobDotsPerInch(declaredDpi);
        const QByteArray printed = out.isEmpty() ? QByteArray() : composeLabelPdfOntoSystemPaper(service, job, label, paper);
        QSaveFile file(out);
        if (!out.isEmpty() && !(file.open(QIODevice::WriteOnly) && file.write(printed) == printed.size() && file.commit())) {
            std::fprintf(stderr, "[PrintJob] %s cannot be written\n", qPrintable(out));
            return 1;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("job: %.1f ms, %lld bytes, peak %.1f MiB\n", ms, static_cast<long long>(job.pdf.size()),
                    usage.ru_maxrss / 1024.0);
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
    if (QCoreApplication::arguments().contains("--job")) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return buildOneJob(QCoreApplication::arguments());
    }
    return runBenchmarks(argc, argv);
}
