#pragma once

#include "support/json_text.h"
#include "support/label_page_harness.h"

#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <QtTest>

// The program's timers replaced by the fake before anything else is made.
struct FakeProgramTimers {
    FakeTimerScheduler timers;
    ScopedProgramTimers installed{timers};
};

// A label page on the fake timers, the toolbar style kept observed as the edit bar keeps it. Nothing of "after
// the next frame" or of the undo block runs until the test steps the timers; the first frame (which registers
// the page's undo apply) has run.
struct FakeTimedPage : FakeProgramTimers, LabelPageHarness {
    Observation style = selectedElementStyleProvider().observe(qApp, [] {});

    explicit FakeTimedPage(const Json &label, QSize size = {1280, 800}, const TextEngine &textEngine = qtTextEngine())
        : LabelPageHarness(label, size, textEngine)
    {
        timers.advance(0);
    }
    ~FakeTimedPage() { page.reset(); }

    QBLabelPageState &state() const { return page->state(); }
    LabelPageCommands &commands() const { return page->commands(); }
    Json stored() const { return storedLabel(); }
    Json storedElement(int index) const { return storedLabel()["elements"][index]; }
    void select(ElementIdSet ids) { state().selectedIdsNotifier().set(std::move(ids)); }
    void applyUndo()
    {
        const std::optional<LabelEditSnapshot> previous = labelUndoProvider().read(pageId)->undo();
        QVERIFY(previous);
        QVERIFY(labelUndoApplierProvider(pageId).applySnapshot);
        labelUndoApplierProvider(pageId).applySnapshot(*previous);
    }
};
