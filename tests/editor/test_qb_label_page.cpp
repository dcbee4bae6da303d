/*
 * Drives a label page with mouse drags, zoom buttons, undo and the nudge bridge, and checks that
 * the stored label, the undo history and the canvas's own copy agree. The page tests build a
 * harness from label JSON, act on the canvas or through a provider keyed by the page id, and read
 * the result back. Results that may come after the action has returned are polled with the QTRY
 * macros. The last test needs no page and calls the element patching directly.
 */
#include "canvas/label_preview_widget.h"
#include "editor/label_element_patch.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_undo_provider.h"
#include "platform/timer_scheduler.h"
#include "support/json_text.h"
#include "support/label_page_harness.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// The shape covers x 100 to 180 and y 100 to 140, so a drag from (140, 120) takes hold of its
// middle.
const char *oneShapeLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0}]})";

} // namespace

class TestQBLabelPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyMoveIsOneUndoStep()
    {
        LabelPageHarness harness(jsonFrom(oneShapeLabel));
        harness.drag(harness.areaPoint(140, 120), harness.areaPoint(180, 120));
        QTRY_COMPARE(harness.undo().snapshots.size(), 2);
        // The state before the first change comes first, then the change.
        QCOMPARE(harness.undo().snapshots[0].labelSnapshot()["elements"][0]["x"].get<double>(), 100.0);
        QCOMPARE(harness.undo().snapshots[1].labelSnapshot()["elements"][0]["x"].get<double>(), 140.0);
        QCOMPARE(harness.storedLabel()["elements"][0]["x"].get<double>(), 140.0);
        // After the first move the shape covers x 140 to 220, so (160, 120) still hits it. The 20
        // px down take y from 100 to 120 and add one snapshot, since the starting state is already
        // in the history.
        harness.drag(harness.areaPoint(160, 120), harness.areaPoint(160, 140));
        QTRY_COMPARE(harness.undo().snapshots.size(), 3);
        QCOMPARE(harness.storedLabel()["elements"][0]["y"].get<double>(), 120.0);
    }

    void viewReportsAreUndoStepsWithoutDataChange()
    {
        LabelPageHarness harness(jsonFrom(oneShapeLabel));
        harness.canvas().zoom().zoomByButton(true);
        // One zoom puts two entries into the history: the view before it at 1.0 and the view after
        // it at 1.1.
        QCOMPARE(harness.undo().snapshots.size(), 2);
        QCOMPARE(harness.undo().snapshots[0].canvasState().scale, 1.0);
        QCOMPARE(harness.undo().snapshots[1].canvasState().scale, 1.1);
        QCOMPARE(harness.page->canvasStateNotifier().value().scale, 1.1);
        QCOMPARE(labelCanvasStateByPageProvider().entry(harness.pageId)->scale, 1.1);
    }

    void appliedSnapshotBlocksReportsFor450Ms()
    {
        FakeTimerScheduler timers;
        // Installed before the harness is built and, as locals go in reverse order, removed after
        // it, so the page lives wholly within the fake clock's scope.
        ScopedProgramTimers installed(timers);
        LabelPageHarness harness(jsonFrom(oneShapeLabel));
        timers.advance(0);
        harness.drag(harness.areaPoint(140, 120), harness.areaPoint(180, 120));
        QTRY_COMPARE(harness.undo().snapshots.size(), 2);
        QTRY_VERIFY(labelUndoApplierProvider(harness.pageId).applySnapshot);
        const std::optional<LabelEditSnapshot> previous = labelUndoProvider().read(harness.pageId)->undo();
        QVERIFY(previous);
        labelUndoApplierProvider(harness.pageId).applySnapshot(*previous);
        QCOMPARE(harness.storedLabel()["elements"][0]["x"].get<double>(), 100.0);
        QTRY_COMPARE(harness.canvas().labelData()["elements"][0]["x"].get<double>(), 100.0);
        // A zoom right after the undo is not recorded; after 450 ms it is.
        harness.canvas().zoom().zoomByButton(true);
        QCOMPARE(harness.undo().snapshots.size(), 2);
        timers.advance(QBLabelPageState::undoBlockMs);
        // The undo left the history at index 0. The blocked zoom took the scale to 1.1 unrecorded;
        // this one goes on to 1.2 and takes index 1, where the undone drag stood, so the count
        // stays at 2.
        harness.canvas().zoom().zoomByButton(true);
        QCOMPARE(harness.undo().snapshots.size(), 2);
        QCOMPARE(harness.undo().currentIndex, 1);
        QCOMPARE(harness.undo().snapshots[1].canvasState().scale, 1.2);
    }

    void undoRestoresTheViewWithoutReport()
    {
        LabelPageHarness harness(jsonFrom(oneShapeLabel));
        harness.canvas().zoom().zoomByButton(true);
        QTRY_VERIFY(labelUndoApplierProvider(harness.pageId).applySnapshot);
        labelUndoApplierProvider(harness.pageId).applySnapshot(*labelUndoProvider().read(harness.pageId)->undo());
        QCOMPARE(harness.canvas().viewState().view().scale, 1.0);
        QCOMPARE(harness.undo().snapshots.size(), 2);
    }

    void nudgeMovesByFifteenTimesTheFitPerMillimetre()
    {
        // 100 × 150 mm laid out in 1000 × 700: fit 580 / 2250, so 0.5 mm is 7.5 × fit px.
        LabelPageHarness harness(
            jsonFrom(R"({"width":100.0,"height":150.0,"_editorFitScale":0.25777777777777777,"elements":[
            {"id":"a","type":"shape","x":10.0,"y":10.0},{"id":"b","type":"shape","x":10.0,"y":10.0,"locked":true}]})"));
        // With nothing selected there is nothing to move, which the bridge reports as false.
        QVERIFY(!LabelPreviewEditBridge::tryNudgeSelectionMm(harness.pageId, 0.5, 0));
        harness.page->selectedIdsNotifier().set({QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY(LabelPreviewEditBridge::tryNudgeSelectionMm(harness.pageId, 0.5, -1));
        const Json stored = harness.storedLabel();
        const double fit = 580.0 / 2250;
        // 0.5 × 15 × 0.25778 is about 1.93, so x ends near 11.93, and 1 mm up takes y to about
        // 6.13. The locked `b` keeps its 10, yet the call returned true because `a` could move.
        QVERIFY(std::abs(stored["elements"][0]["x"].get<double>() - (10 + 7.5 * fit)) < 1e-9);
        QVERIFY(std::abs(stored["elements"][0]["y"].get<double>() - (10 - 15 * fit)) < 1e-9);
        QCOMPARE(stored["elements"][1]["x"].get<double>(), 10.0);
        QCOMPARE(stored["_editorFitScale"].get<double>(),
                 harness.canvas().labelData()["_editorFitScale"].get<double>());
        QCOMPARE(harness.undo().snapshots.size(), 2);
        QTRY_COMPARE(harness.canvas().labelData()["elements"][0]["x"].get<double>(),
                     stored["elements"][0]["x"].get<double>());
    }

    void nudgeRulesTable_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("moved");
        QTest::newRow("missing element") << "gone" << false;
        QTest::newRow("element without id by index") << "1" << true;
    }
    void nudgeRulesTable()
    {
        QFETCH(QString, selection);
        QFETCH(bool, moved);
        // Elements are known as the canvas knows them: by id, or by index without one.
        Json label = jsonFrom(R"({"elements":[{"id":"a","x":0.0},{"x":0.0}]})");
        // The return value tells whether an element was patched. `1` finds the second element by
        // its place, as it has no id, while `gone` finds none and x stays 0.
        QCOMPARE(patchUnlockedElements(label, {selection}, [](Json &element) { element["x"] = 7.5; }), moved);
        QCOMPARE(label["elements"][1]["x"].get<double>(), moved ? 7.5 : 0.0);
    }
};

QEMBRA_TEST_MAIN(TestQBLabelPage)
#include "test_qb_label_page.moc"
