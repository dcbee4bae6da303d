/*
 * Checks how a label page stores edits, records them as undo steps and drops them while an undo
 * settles. The tests build a FakeTimedPage over a small label, act through the page state, the
 * toolbar commands or the canvas, and compare the label stored in the tab with the snapshots and
 * index of the undo history. Time is moved by hand through page.timers, so work put off with a
 * zero delay shows up only after advance(0), and the 450 ms block can be probed to the
 * millisecond.
 */
#include "helper_label_page.h"

#include "model/label_canvas_state.h"
#include "model/label_preview_edit_bridge.h"

#include "support/test_main.h"

namespace {

// Element a can be edited; element b is locked. The numbers are written as reals, which matters
// where a test sets the integer 100 against 100.0.
const char *twoShapes = R"({"width":40.0,"height":30.0,"_editorFitScale":1.0,"elements":[
    {"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0,"rotation":0.0},
    {"id":"b","type":"shape","x":300.0,"y":200.0,"width":80.0,"height":40.0,"locked":true}]})";

} // namespace

class TestLabelPageProtocol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The history starts empty, so the first edit has to add two snapshots, the label as it was
    // and as it became. Without the earlier one there would be nothing to undo to.
    void firstCommitRecordsTheStateBeforeAndAfter()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        page.select({QStringLiteral("a")});
        page.commands()._handleToolbarRotate90();
        QCOMPARE(page.undo().snapshots.size(), 2);
        QCOMPARE(page.undo().currentIndex, 1);
        QCOMPARE(page.undo().snapshots[0].labelSnapshot()["elements"][0]["rotation"].get<double>(), 0.0);
        QCOMPARE(page.undo().snapshots[1].labelSnapshot()["elements"][0]["rotation"].get<double>(), 90.0);
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 90.0);
    }

    // Adding a tab also selects it, so the page under test is not the selected one when the patch
    // runs. The patch must still reach the page's own tab and leave the 50 by 20 label alone.
    void aPageStoresIntoItsOwnTabWhicheverIsSelected()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        HomePageViewModel &tabs = *homePageViewModelProvider().read();
        const QString other = tabs.addPage(jsonFrom(R"({"width":50.0,"height":20.0})"), QStringLiteral("Other"));
        QCOMPARE(tabs.getSelectPage()->id, other);
        page.state()._patchLabelElementById(QStringLiteral("a"), [](Json &element) { element["x"] = 7.0; });
        QCOMPARE(page.storedElement(0)["x"].get<double>(), 7.0);
        QCOMPARE(*tabs.getSelectPage()->data, jsonFrom(R"({"width":50.0,"height":20.0})"));
        // The tab model is read from a shared provider, so the added tab could otherwise still be
        // there for later tests.
        tabs.removePage(other);
    }

    // A sync-only store writes the label to the tab but leaves the history alone. It does not even
    // record the state before the change, as a live store does.
    void syncOnlyStoresWithoutAStep()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        Json label = page.stored();
        label["hOffset"] = 2.5;
        page.state()._applyLabelDataSyncOnly(label);
        QCOMPARE(page.stored()["hOffset"].get<double>(), 2.5);
        QVERIFY(page.undo().snapshots.isEmpty());
    }

    void aCommitThatChangesNothingIsNoStep()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        // The spy starts after the page is built, so whatever the setup stores is not counted.
        QSignalSpy stores(&*homePageViewModelProvider().read(), &ObservableBase::changed);
        page.state()._commitLabelData(page.stored());
        page.state()._patchLabelElementById(QStringLiteral("a"), [](Json &element) { element["x"] = 100.0; });
        QVERIFY(page.undo().snapshots.isEmpty());
        QCOMPARE(stores.count(), 0);
        // An integer is not the real it equals: the file would change, so that is a step.
        page.state()._patchLabelElementById(QStringLiteral("a"), [](Json &element) { element["x"] = 100; });
        // This is the first recorded step, so it brings two snapshots: one with the real 100.0 and
        // one with the integer 100.
        QCOMPARE(page.undo().snapshots.size(), 2);
        // Changed and changed back: two steps, the second back at the first state.
        page.state()._patchLabelElementById(QStringLiteral("a"), [](Json &element) { element["x"] = 7.0; });
        // The element already holds 7.0, so this patch adds nothing: three snapshots remain, with
        // the index on the newest, 2.
        page.state()._patchLabelElementById(QStringLiteral("a"), [](Json &element) { element["x"] = 7.0; });
        QCOMPARE(page.undo().snapshots.size(), 3);
        QCOMPARE(page.undo().currentIndex, 2);
    }

    // Live stores write the values on the way to the tab, while the history takes only the state
    // from before the change. The commit adds the final state, so 40.0, 5.0, 55.0 becomes one step
    // from 40.0 to 55.0.
    void aChangeStoredLiveIsOneStepWhenItEnds()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        Json label = page.stored();
        for (const double width : {5.0, 55.0}) {
            label["width"] = width;
            page.state()._applyLabelDataLive(label);
            QCOMPARE(page.stored()["width"], Json(width));
        }
        // The history holds the state before the change, and nothing more until the change ends.
        QCOMPARE(page.undo().snapshots.size(), 1);
        QCOMPARE(page.undo().snapshots[0].labelSnapshot()["width"], Json(40.0));
        page.state()._commitLabelData(label);
        QCOMPARE(page.undo().snapshots.size(), 2);
        QCOMPARE(page.undo().snapshots[1].labelSnapshot()["width"], Json(55.0));
        // Its end reported again is nothing.
        page.state()._commitLabelData(label);
        QCOMPARE(page.undo().snapshots.size(), 2);
        // A change that goes back to where it began ends with no step.
        label["width"] = 60.0;
        // The width runs 55.0, 60.0, 55.0, so at the commit the label equals the newest snapshot.
        page.state()._applyLabelDataLive(label);
        label["width"] = 55.0;
        page.state()._applyLabelDataLive(label);
        page.state()._commitLabelData(label);
        QCOMPARE(page.undo().snapshots.size(), 2);
        // One undo goes straight from 55.0 to 40.0, so the abandoned change left no entry in
        // between.
        page.applyUndo();
        QCOMPARE(page.stored()["width"], Json(40.0));
    }

    // Edits made during the block are dropped, not queued. That is why the rotation at 500 ms
    // gives 90.0: had the one at 300 ms been kept for later, the result would be 180.0.
    void undoBlocksEveryDoorFor450MsAfterTheLatestApply()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        page.select({QStringLiteral("a")});
        page.commands()._handleToolbarRotate90();
        page.applyUndo();
        QSignalSpy ended(&page.state(), &QBLabelPageState::undoBlockEnded);
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 0.0);

        // 300 ms later a rotation, a drag on the canvas, a sync-only store and a view step are all dropped,
        // and the canvas goes back to the stored label.
        page.timers.advance(300);
        page.commands()._handleToolbarRotate90();
        // The drag starts at (140, 120), the middle of element a, and so takes hold of it and
        // moves it 40 to the right.
        page.drag(page.areaPoint(140, 120), page.areaPoint(180, 150));
        // The canvas has moved the element on its own, so it shows 140.0 until the page's
        // zero-delay restore brings back the stored 100.0.
        QCOMPARE(page.canvas().labelData()["elements"][0]["x"].get<double>(), 140.0);
        page.timers.advance(0);
        QCOMPARE(page.canvas().labelData()["elements"][0]["x"].get<double>(), 100.0);
        page.state()._applyLabelDataSyncOnly(jsonFrom(R"({"width":10.0})"));
        page.state()._onCanvasUserCommitted({}, LabelCanvasState{0, 0, 0, 0, 2});
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 0.0);
        QCOMPARE(page.stored()["width"].get<double>(), 40.0);
        QCOMPARE(page.undo().snapshots.size(), 2);
        // Index 0 of two snapshots means the undone rotation can still be redone. A dropped edit
        // must not cut off that redo tail.
        QCOMPARE(page.undo().currentIndex, 0);
        QCOMPARE(ended.count(), 0);

        // At 500 ms the block is over: the rotation is stored and recorded (the redo tail goes).
        page.timers.advance(200);
        QCOMPARE(ended.count(), 1);
        page.commands()._handleToolbarRotate90();
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 90.0);
        QCOMPARE(page.undo().snapshots.size(), 2);
        QCOMPARE(page.undo().currentIndex, 1);
    }

    // An undo is let through during the block and starts the 450 ms anew. The second one comes at
    // 300 ms, so the block lasts until 750 ms: at 749 ms a rotation is still refused, one
    // millisecond later it is stored.
    void aSecondUndoRestartsTheBlock()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        page.select({QStringLiteral("a")});
        // Two rotations leave the states 0.0, 90.0 and 180.0, so both undos have somewhere to go.
        page.commands()._handleToolbarRotate90();
        page.commands()._handleToolbarRotate90();
        page.applyUndo();
        page.timers.advance(300);
        page.applyUndo();
        page.timers.advance(449);
        QVERIFY(page.state().isApplyingUndo());
        page.commands()._handleToolbarRotate90();
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 0.0);
        page.timers.advance(1);
        QVERIFY(!page.state().isApplyingUndo());
        page.commands()._handleToolbarRotate90();
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 90.0);
    }

    void undoRemovingTheSelectedElementPrunesItAndResetsTheStyle_data()
    {
        QTest::addColumn<bool>("alsoSelectA");
        QTest::newRow("only the added element selected") << false;
        QTest::newRow("another element selected too") << true;
    }
    // Undo can take away an element that is still selected. Its id must then leave the selection
    // while other ids stay, and the style must fall back to simsun 14, even when a remains
    // selected.
    void undoRemovingTheSelectedElementPrunesItAndResetsTheStyle()
    {
        QFETCH(bool, alsoSelectA);
        FakeTimedPage page(jsonFrom(twoShapes));
        page.commands()._handleAddItem({LabelEditAddType::text});
        QVERIFY(page.state().selectedIdsNotifier().value().isEmpty());
        // The new text is selected by deferred work, so its id can be read only after the
        // zero-delay timer has run.
        page.timers.advance(0);
        const QString added = page.state().selectedIdsNotifier().value().first();
        page.commands()._handleToolbarFontChange(QStringLiteral("kaiti"), QStringLiteral("30"));
        const SelectedElementStyle &style = selectedElementStyleProvider().read()->value();
        QCOMPARE(style.fontFamily, QStringLiteral("kaiti"));
        if (alsoSelectA)
            page.select({added, QStringLiteral("a")});
        // Back to before the text was added.
        page.applyUndo();
        page.timers.advance(QBLabelPageState::undoBlockMs);
        // The first undo took back the font change; this one takes back the adding of the text.
        page.applyUndo();
        // The label has lost the text but the selection still names it. Pruning waits for the
        // zero-delay timer, so code running in between can meet a selected id without an element.
        QVERIFY(page.state().selectedIdsNotifier().value().contains(added));
        page.timers.advance(0);
        const SelectedElementStyle &after = selectedElementStyleProvider().read()->value();
        if (alsoSelectA) {
            QCOMPARE(page.state().selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("a")});
            QVERIFY(after.hasSelection);
        } else {
            QVERIFY(page.state().selectedIdsNotifier().value().isEmpty());
            QVERIFY(!after.hasSelection);
        }
        QCOMPARE(after.fontFamily, QStringLiteral("simsun"));
        QCOMPARE(after.fontSize, QStringLiteral("14"));
    }

    void lockedOrMissingIdsRecordNothing_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("locked") << QStringList{"b"};
        QTest::newRow("missing") << QStringList{"gone"};
        QTest::newRow("locked and missing") << QStringList{"b", "gone"};
    }
    // Tries the ids in two ways, by a patch on the page state and by the toolbar rotation of the
    // selection. Neither may record a snapshot, or an undo would seem to do nothing.
    void lockedOrMissingIdsRecordNothing()
    {
        QFETCH(QStringList, ids);
        FakeTimedPage page(jsonFrom(twoShapes));
        ElementIdSet set;
        for (const QString &id : ids)
            set.insert(id);
        page.state()._patchLabelElementsByIds(set, [](Json &element) { element["x"] = 0.0; });
        page.select(set);
        page.commands()._handleToolbarRotate90();
        QVERIFY(page.undo().snapshots.isEmpty());
        QCOMPARE(page.storedElement(1)["x"].get<double>(), 300.0);
    }

    // Zooming changes the view and not the label, yet it is a step. The view from before is
    // recorded too, so that an undo can return to it.
    void aViewStepWithAnEmptyHistoryLeavesTwoSnapshotsOfOneLabel()
    {
        FakeTimedPage page(jsonFrom(twoShapes));
        const LabelCanvasState before = page.state().canvasStateNotifier().value();
        page.canvas().zoom().zoomByButton(true);
        QCOMPARE(page.undo().snapshots.size(), 2);
        QCOMPARE(page.undo().snapshots[0].canvasState(), before);
        QCOMPARE(page.undo().snapshots[1].canvasState().scale, 1.1);
        QCOMPARE(page.undo().snapshots[0].labelSnapshot(), page.undo().snapshots[1].labelSnapshot());
        QCOMPARE(labelCanvasStateByPageProvider().entry(page.pageId)->scale, 1.1);
    }

    // Disposal has to cancel the block timer and take back what was registered under the page's
    // id. Otherwise a nudge or an undo sent to that id could reach a page that is gone.
    void disposalDropsTheNudgeTheUndoApplyAndTheTimer()
    {
        auto page = std::make_unique<FakeTimedPage>(jsonFrom(twoShapes));
        page->select({QStringLiteral("a")});
        page->commands()._handleToolbarRotate90();
        page->applyUndo();
        QVERIFY(page->state().isApplyingUndo());
        const QString pageId = page->pageId;
        QSignalSpy ended(&page->state(), &QBLabelPageState::undoBlockEnded);
        // Only the page is destroyed; the fixture and its timers live on, so they can still be
        // counted and moved forward.
        page->page.reset();
        QCOMPARE(page->timers.pendingCount(), 0);
        QVERIFY(!LabelPreviewEditBridge::tryNudgeSelectionMm(pageId, 0.5, 0));
        QVERIFY(!labelUndoApplierProvider(pageId).applySnapshot);
        page->timers.advance(1000);
        QCOMPARE(ended.count(), 0);
    }
};

QEMBRA_TEST_MAIN(TestLabelPageProtocol)
#include "test_label_page_protocol.moc"

