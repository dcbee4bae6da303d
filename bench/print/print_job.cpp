// The print job of 999 copies of a 40 × 30 mm label, portrait and landscape, through the Qt printing
// service; reports the PDF size and how many pictures it stores.

#include "bench_labels.h"
#include "print/label_pdf_copies.h"
#include "print/qt_printing_service.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatformUnlessChosen();
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
