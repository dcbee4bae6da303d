#pragma once

#include "bench_label_maps.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <QApplication>
#include <QTest>

// A 200-element label on its shown 1280 × 800 page, its undo history full and "element-150" selected: the
// editor benchmarks measure one change against this steady state, on fake timers they advance themselves.
struct BenchLabelPage {
    FakeTimerScheduler timers;
    ScopedProgramTimers installed{timers};
    Observation tabs = homePageViewModelProvider().observe(qApp, [] {});
    Observation style = selectedElementStyleProvider().observe(qApp, [] {});
    Json label = twoHundredElementLabel();
    QString pageId = homePageViewModelProvider().read()->addPage(label, QStringLiteral("bench"));
    Observation history = labelUndoProvider().observe(pageId, qApp, [] {});
    QBLabelPage page{pageId, std::make_shared<const Json>(label)};

    BenchLabelPage()
    {
        for (int i = 0; i < LabelUndoState::maxSnapshots; ++i)
            labelUndoProvider().read(pageId)->recordAfter(label, {});
        page.resize(1280, 800);
        page.show();
        (void)QTest::qWaitForWindowExposed(&page);
        timers.advance(0);
        page.selectedIdsNotifier().set({QStringLiteral("element-150")});
    }
};
