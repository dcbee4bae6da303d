#include "bench_label_page.h"
#include "bench_support.h"
#include "canvas/label_preview_widget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// One change of a 200-element label on its page as the user makes it with a toolbar command: the copy-on-write
// patch, the commit with its undo step into a full history, the page's rebuild of the canvas, the bottom bar and
// the toolbar style, and the repaint that shows it.
void BM_CommitWithRebuild(benchmark::State &state)
{
    BenchLabelPage bench;
    QBLabelPage &page = bench.page;
    FakeTimerScheduler &timers = bench.timers;
    for (auto _ : state) {
        page.commands()._handleToolbarMmStep(LabelToolbarMmField::x, 1);
        timers.advance(0);
        page.canvas().canvasArea().repaint();
    }
}

} // namespace

BENCHMARK(BM_CommitWithRebuild)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
