// Renders a label file to PNG, JPEG or PDF through the editor's export code and reports the time per
// export and when the first file was written (monotonic clock, ms):
//   bench_print_export [label.qbl] --out label.png|.jpg|.pdf [--repeat N]
// Without --out it runs the export benchmarks on bench/print/labels/busy_100x150.qbl. With --bare it only
// starts as the program does, reports when it could begin to export (monotonic clock, ms) and ends: the
// floor under the whole-process time of a first export.

#include "bench_labels.h"
#include "bench_support.h"
#include "model/label_fonts.h"
#include "model/map_readers.h"
#include "platform/drawing_threads.h"
#include "print/label_export_error.h"
#include "print/label_export_files.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// On the monotonic clock, so that a caller that started the process can time it to this point.
void printMonotonicMark(const char *what)
{
    QElapsedTimer now;
    now.start();
    std::printf("%s at %lld ms\n", what, static_cast<long long>(now.msecsSinceReference()));
}

std::optional<LabelExportFormat> formatOfFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png")
        return LabelExportFormat::Png;
    if (suffix == "jpg" || suffix == "jpeg")
        return LabelExportFormat::Jpeg;
    if (suffix == "pdf")
        return LabelExportFormat::Pdf;
    return std::nullopt;
}

int exportFile(const QStringList &arguments)
{
    QString labelPath = QStringLiteral(QEMBRA_BENCH_LABELS "/busy_100x150.qbl");
    QString outPath;
    int repeat = 5;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--out" && i + 1 < arguments.size())
            outPath = arguments[++i];
        else if (arguments[i] == "--repeat" && i + 1 < arguments.size())
            repeat = std::max(1, arguments[++i].toInt());
        else
            labelPath = arguments[i];
    }
    const std::optional<LabelExportFormat> format = formatOfFile(outPath);
    if (!format) {
        std::fprintf(stderr, "usage: bench_print_export [label.qbl] --out file.png|.jpg|.pdf [--repeat N]\n");
        return 2;
    }
    try {
        const Json label = readLabelFile(labelPath);
        std::vector<double> times;
        QByteArray bytes;
        for (int run = 0; run < repeat; ++run) {
            QElapsedTimer timer;
            timer.start();
            bytes = buildLabelExportBytes(label, *format);
            writeLabelExportFile(outPath, bytes);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (run == 0)
                printMonotonicMark("first file written");
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: %.1f ms per export (median of %d, fastest %.1f ms), %lld bytes\n", qPrintable(outPath),
                    times[times.size() / 2], repeat, times.front(), static_cast<long long>(bytes.size()));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "[LabelExport] %s\n", error.what());
        return 1;
    }
}

void BM_ExportBusyLabel(benchmark::State &state, LabelExportFormat format)
{
    const Json label = benchLabel("busy_100x150.qbl");
    QByteArray bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = buildLabelExportBytes(label, format));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(BM_ExportBusyLabel, png, LabelExportFormat::Png)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportBusyLabel, jpeg, LabelExportFormat::Jpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportBusyLabel, pdf, LabelExportFormat::Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatformUnlessChosen();
    QGuiApplication app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    // A refused picture or label is said in the user's language, as the program says it.
    loadProgramTexts();
    // The program sets its interface fonts before its window shows, so no export there pays for the font
    // system's start; neither does this one.
    interfaceFontFamilies();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains("--bare")) {
        printMonotonicMark("ready to export");
        return 0;
    }
    if (arguments.contains("--out"))
        return exportFile(arguments);
    return runBenchmarks(argc, argv);
}
