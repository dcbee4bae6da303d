#include "bench_label_maps.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"

#include <benchmark/benchmark.h>

namespace {

// Ten open tabs and a full history of 80 steps of a 200-element label.
struct CommitScene {
    Json label = twoHundredElementLabel();
    HomePageViewModel tabs;
    QString pageId;
    LabelUndo history;

    CommitScene()
    {
        for (int i = 0; i < 10; ++i)
            pageId = tabs.addPage(label, QStringLiteral("tab"));
        for (int i = 0; i < LabelUndoState::maxSnapshots; ++i)
            history.recordAfter(label, {});
    }
};

} // namespace

// One commit with a copy for the tab and another for the history: store the map in its tab among ten open
// tabs, then record the undo step into a full history of 80.
static void BM_CommitIntoTabsAndFullHistory(benchmark::State &state)
{
    CommitScene scene;
    double x = 0;
    for (auto _ : state) {
        scene.label["elements"][199]["x"] = ++x;
        scene.tabs.updateLabelData(deepCopyLabelData(scene.label), scene.pageId);
        scene.history.recordAfter(scene.label, {});
    }
}
BENCHMARK(BM_CommitIntoTabsAndFullHistory)->Unit(benchmark::kMicrosecond);

// The same commit as the page makes it: one copy, shared by the tab and the history.
static void BM_CommitSharedIntoTabsAndFullHistory(benchmark::State &state)
{
    CommitScene scene;
    double x = 0;
    for (auto _ : state) {
        scene.label["elements"][199]["x"] = ++x;
        const auto stored = std::make_shared<const Json>(deepCopyLabelData(scene.label));
        scene.tabs.updateLabelData(stored, scene.pageId);
        scene.history.recordAfter(stored, {});
    }
}
BENCHMARK(BM_CommitSharedIntoTabsAndFullHistory)->Unit(benchmark::kMicrosecond);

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
