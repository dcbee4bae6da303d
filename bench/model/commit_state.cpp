#include "bench_label_maps.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"

#include <benchmark/benchmark.h>

// One editor commit as the page does it: store the map in its tab among ten open tabs, then record the
// undo step into a full history of 80.
static void BM_CommitIntoTabsAndFullHistory(benchmark::State &state)
{
    Json label = twoHundredElementLabel();
    HomePageViewModel tabs;
    QString pageId;
    for (int i = 0; i < 10; ++i)
        pageId = tabs.addPage(label, QStringLiteral("tab"));
    LabelUndo history;
    for (int i = 0; i < LabelUndoState::maxSnapshots; ++i)
        history.recordAfter(label, {});
    double x = 0;
    for (auto _ : state) {
        label["elements"][199]["x"] = ++x;
        tabs.updateLabelData(deepCopyLabelData(label), pageId);
        history.recordAfter(label, {});
    }
}
BENCHMARK(BM_CommitIntoTabsAndFullHistory)->Unit(benchmark::kMicrosecond);

static void BM_UndoRedoStep(benchmark::State &state)
{
    const Json label = twoHundredElementLabel();
    LabelUndo history;
    for (int i = 0; i < LabelUndoState::maxSnapshots; ++i)
        history.recordAfter(label, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.undo());
        benchmark::DoNotOptimize(history.redo());
    }
}
BENCHMARK(BM_UndoRedoStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
