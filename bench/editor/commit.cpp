#include "bench_label_maps.h"
#include "bench_support.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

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
    FakeTimerScheduler timers;
    ScopedProgramTimers installed(timers);
    Observation tabs = homePageViewModelProvider().observe(qApp, [] {});
    Observation style = selectedElementStyleProvider().observe(qApp, [] {});
    const Json label = twoHundredElementLabel();
    const QString pageId = homePageViewModelProvider().read()->addPage(label, QStringLiteral("bench"));
    Observation history = labelUndoProvider().observe(pageId, qApp, [] {});
    for (int i = 0; i < LabelUndoState::maxSnapshots; ++i)
        labelUndoProvider().read(pageId)->recordAfter(label, {});
    QBLabelPage page(pageId, label);
    page.resize(1280, 800);
    page.show();
    (void)QTest::qWaitForWindowExposed(&page);
    timers.advance(0);
    page.selectedIdsNotifier().set({QStringLiteral("element-150")});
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
