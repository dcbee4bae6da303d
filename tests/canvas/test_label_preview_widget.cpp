/*
 * Drives a real preview canvas with mouse, wheel and key events and reads what it does to the
 * label, the selection and the view. The harness stands for the page around the canvas: it shares
 * the selection and view state with it, and gathers label commits and view reports in lists.
 * Changes to elements end in commits, changes to zoom or pan in view reports, and the tests check
 * that neither list receives the other's news. Some commits arrive after the gesture, so tests
 * wait for them, and wait a little as well before claiming that none came.
 */
#include "helper_canvas_widget.h"

#include "canvas/canvas_zoom_controls.h"
#include "model/label_preview_edit_bridge.h"
#include "platform/timer_scheduler.h"

#include "support/console_capture.h"
#include "support/test_main.h"

#include <QClipboard>

#include <QtTest>

namespace {

// Takes the elements as the text of a JSON list, brackets included.
Json labelWith(const QString &elements)
{
    return jsonFrom(QStringLiteral(R"({"width":40.0,"height":30.0,"elements":%1})").arg(elements));
}

// The box runs from (100, 100) to (180, 140). Drags start at its centre (140, 120), clear of the
// corner handles.
const QString oneShape =
    QStringLiteral(R"([{"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0}])");

} // namespace

class TestLabelPreviewWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newLabelGetsTheComputedFitRecorded()
    {
        CanvasHarness harness(jsonFrom(R"({"width":100.0,"height":150.0,"elements":[]})"));
        const Json &label = harness.canvas->labelData();
        // The height of 150 at 15 units each makes 2250, and 580 / 2250 is 0.25778; the display
        // height checked below is the same 580.
        QVERIFY(near(label["_editorFitScale"].get<double>(), 0.25778, 1e-5));
        QCOMPARE(label["_editorFitScaleW"].get<double>(), label["_editorFitScale"].get<double>());
        QVERIFY(near(harness.canvas->geometry().fit.labelDisplayH, 580));
    }

    // The text box "rect" is exported and thumbnailed as a text, but the editor canvas does not draw it.
    void theCanvasLeavesTheTextBoxOut()
    {
        CanvasHarness harness(labelWith(
            R"([{"id":"r","type":"rect","content":"WWWW","fontSize":40.0,"x":100.0,"y":100.0,"width":300.0,"height":80.0},
            {"id":"t","type":"text","content":"WWWW","fontSize":40.0,"x":100.0,"y":250.0,"width":300.0,"height":80.0}])"));
        const QImage picture = harness.area()->grab().toImage();
        // Counts dark pixels in the box that starts at x 100 and the given y, 300 wide and 80 high
        // like both elements.
        const auto inked = [&](double y) {
            const QRect box = QRectF(harness.areaPoint(100, y), harness.areaPoint(400, y + 80)).toRect();
            int dark = 0;
            for (int py = box.top(); py <= box.bottom(); ++py)
                for (int px = box.left(); px <= box.right(); ++px)
                    dark += qGray(picture.pixel(px, py)) < 128;
            return dark;
        };
        // The two elements differ in type and position but share content and font size. The second
        // count shows that such text would have been seen, so zero here means the box was left
        // out.
        QCOMPARE(inked(100), 0);
        QVERIFY(inked(250) > 100);
    }

    void resizingTheViewKeepsTheRecordedFit()
    {
        CanvasHarness harness(jsonFrom(R"({"width":100.0,"height":150.0,"elements":[]})"));
        const double recorded = harness.canvas->labelData()["_editorFitScale"].get<double>();
        harness.canvas->resize(1600, 1100);
        QCOMPARE(harness.canvas->labelData()["_editorFitScale"].get<double>(), recorded);
        // Only the viewport follows the new size, 1600 less 20. The scale stays as recorded, so
        // enlarging the window neither rescales the elements nor commits the label.
        QCOMPARE(harness.canvas->geometry().fit.fitW, recorded);
        QCOMPARE(harness.canvas->geometry().fit.viewportW, 1580.0);
        QVERIFY(harness.commits.isEmpty());
    }

    void dragSelectsAndMovesAnUnselectedElement()
    {
        CanvasHarness harness(labelWith(oneShape));
        const QPoint from = harness.areaPoint(140, 120);
        // Nothing was selected before, so the one gesture has to select the element first and then
        // move it.
        harness.drag(from, from + QPoint(40, 0));
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{QStringLiteral("a")});
        QCOMPARE(harness.element(0)["x"].get<double>(), 140.0);
        QCOMPARE(harness.element(0)["y"].get<double>(), 100.0);
        // The label already shows the move at this point, while the commit may come a little
        // later, so it is waited for.
        QTRY_COMPARE(harness.commits.size(), 1);
        QCOMPARE(harness.commits[0]["elements"][0]["x"].get<double>(), 140.0);
        // The offset is a temporary shift during the drag. Left in place after the move was
        // written to x, it would be applied on top of it.
        QCOMPARE(harness.canvas->interaction().dragOffset().value(), QPointF());
    }

    void dragAtZoomTwoMovesHalfAsFar()
    {
        CanvasHarness harness(labelWith(oneShape));
        // This press and the nine below add 0.1 each, taking the scale from 1.0 to 2.0.
        harness.canvas->zoom().zoomByButton(true);
        for (int step = 0; step < 9; ++step)
            harness.canvas->zoom().zoomByButton(true);
        QCOMPARE(harness.canvas->viewState().view().scale, 2.0);
        const QPoint from = harness.areaPoint(140, 120);
        harness.drag(from, from + QPoint(40, 0));
        // Pointer distance is divided by the scale: 40 / 2 = 20, so x goes from 100 to 120.
        QCOMPARE(harness.element(0)["x"].get<double>(), 120.0);
    }

    void lockedElementStays()
    {
        CanvasHarness harness(
            labelWith(R"([{"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0,"locked":true}])"));
        const QPoint from = harness.areaPoint(140, 120);
        harness.drag(from, from + QPoint(40, 0));
        // A lock stops the move but not the selection.
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{QStringLiteral("a")});
        QCOMPARE(harness.element(0)["x"].get<double>(), 100.0);
        // A commit can follow the gesture with a delay, so checking at once would miss a wrong
        // one.
        QTest::qWait(50);
        QVERIFY(harness.commits.isEmpty());
    }

    void lockedAndUnlockedDraggedTogether()
    {
        CanvasHarness harness(
            labelWith(R"([{"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0,"locked":true},
                                            {"id":"b","type":"shape","x":300.0,"y":100.0,"width":80.0,"height":40.0}])"));
        harness.canvas->content().setSelection({QStringLiteral("a"), QStringLiteral("b")});
        // The drag starts on the unlocked "b". The selection moves as a group, but "a" is skipped
        // and "b" alone shifts by 30.
        const QPoint from = harness.areaPoint(340, 120);
        harness.drag(from, from + QPoint(30, 0));
        QCOMPARE(harness.element(0)["x"].get<double>(), 100.0);
        QCOMPARE(harness.element(1)["x"].get<double>(), 330.0);
        QTRY_COMPARE(harness.commits.size(), 1);
    }

    void zeroLengthDragCommitsOnce()
    {
        CanvasHarness harness(labelWith(oneShape));
        const QPoint from = harness.areaPoint(140, 120);
        harness.press(from);
        harness.moveTo(from, from + QPoint(30, 0));
        // Returns to the starting point before the release. The gesture still counts as a move and
        // commits once, though x ends up where it was.
        harness.moveTo(from + QPoint(30, 0), from);
        harness.release(from);
        QTRY_COMPARE(harness.commits.size(), 1);
        // Gives a second, unwanted commit time to arrive.
        QTest::qWait(50);
        QCOMPARE(harness.commits.size(), 1);
        QCOMPARE(harness.element(0)["x"].get<double>(), 100.0);
    }

    void plainDragOnEmptySpaceDoesNothing()
    {
        CanvasHarness harness(labelWith(oneShape));
        // These points are raw pixels of the canvas area, off the element, not label coordinates
        // turned into pixels by areaPoint.
        harness.drag(QPoint(50, 50), QPoint(150, 90));
        QTest::qWait(50);
        QVERIFY(harness.commits.isEmpty());
        QVERIFY(harness.viewReports.isEmpty());
        QCOMPARE(harness.canvas->viewState().view(), LabelCanvasState{});
    }

    void ctrlDragPansWithOneViewReport()
    {
        CanvasHarness harness(labelWith(oneShape));
        harness.drag(QPoint(50, 50), QPoint(150, 90), Qt::ControlModifier);
        QCOMPARE(harness.viewReports.size(), 1);
        // Each report is a pair: the view before the gesture and the view after it.
        QCOMPARE(harness.viewReports[0].first, LabelCanvasState{});
        const LabelCanvasState &after = harness.viewReports[0].second;
        QCOMPARE(after.panX, 100.0);
        QCOMPARE(after.panY, 40.0);
        // The pan is also kept in millimetres: at 15 units to the millimetre, 100 becomes about
        // 6.67.
        QCOMPARE(after.panX_mm, 100.0 / 15);
        // The page's shared view state must agree with the reported one.
        QCOMPARE(harness.canvasState.value(), after);
        QVERIFY(harness.commits.isEmpty());
    }

    void ctrlDragWithTheViewTurnedFollowsThePointer()
    {
        CanvasHarness harness(jsonFrom(R"({"width":40.0,"height":30.0,"viewRotationQuarterTurns":1,"elements":[]})"));
        const QPoint before = harness.areaPoint(0, 0);
        harness.drag(QPoint(50, 50), QPoint(110, 50), Qt::ControlModifier);
        // The label's origin moves by the same 60 pixels to the right as the pointer. If the pan
        // were turned along with the view, it would move up or down instead.
        QCOMPARE(harness.areaPoint(0, 0), before + QPoint(60, 0));
        QCOMPARE(harness.viewReports.size(), 1);
    }

    void panThatReturnsReportsNothing()
    {
        CanvasHarness harness(labelWith("[]"));
        harness.press(QPoint(50, 50), Qt::ControlModifier);
        harness.moveTo(QPoint(50, 50), QPoint(120, 50), Qt::ControlModifier);
        // The view ends exactly as it began, so there is nothing to report. This differs from an
        // element drag, which commits even when it comes back.
        harness.moveTo(QPoint(120, 50), QPoint(50, 50), Qt::ControlModifier);
        harness.release(QPoint(50, 50), Qt::ControlModifier);
        QVERIFY(harness.viewReports.isEmpty());
    }

    void clicksSelect()
    {
        CanvasHarness harness(labelWith(R"([{"id":"a","type":"shape","x":0.0,"y":0.0,"width":100.0,"height":100.0},
                                            {"id":"b","type":"shape","x":50.0,"y":50.0,"width":100.0,"height":100.0}])"));
        // The point lies in both shapes; "b" comes later in the list, is drawn on top and takes
        // the click.
        QTest::mouseClick(harness.area(), Qt::LeftButton, {}, harness.areaPoint(75, 75));
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{QStringLiteral("b")});
        // At (20, 20) there is only "a", and Ctrl adds it to the selection.
        QTest::mouseClick(harness.area(), Qt::LeftButton, Qt::ControlModifier, harness.areaPoint(20, 20));
        QCOMPARE(harness.selectedIds.value(), (ElementIdSet{QStringLiteral("b"), QStringLiteral("a")}));
        // Ctrl with a click on empty space keeps the selection; the plain click at the end clears
        // it.
        QTest::mouseClick(harness.area(), Qt::LeftButton, Qt::ControlModifier, harness.areaPoint(400, 400));
        QCOMPARE(harness.selectedIds.value().size(), 2);
        // At (130, 130) there is only "b", already selected, so Ctrl takes it out.
        QTest::mouseClick(harness.area(), Qt::LeftButton, Qt::ControlModifier, harness.areaPoint(130, 130));
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{QStringLiteral("a")});
        QTest::mouseClick(harness.area(), Qt::LeftButton, {}, harness.areaPoint(400, 400));
        QVERIFY(harness.selectedIds.value().isEmpty());
        QVERIFY(harness.commits.isEmpty());
    }

    void longPressDrawsARubberBand()
    {
        CanvasHarness harness(labelWith(R"([{"id":"a","type":"shape","x":0.0,"y":0.0,"width":100.0,"height":100.0},
                                            {"id":"b","type":"shape","x":50.0,"y":50.0,"width":100.0,"height":100.0},
                                            {"id":"c","type":"shape","x":400.0,"y":300.0,"width":50.0,"height":50.0}])"));
        // The press is held inside "b" without moving. Once the band appears, the gesture selects
        // by area instead of dragging "b".
        const QPoint start = harness.areaPoint(120, 120);
        harness.press(start);
        QTRY_VERIFY(harness.canvas->content().boxSelectBand().has_value());
        harness.moveTo(start, harness.areaPoint(420, 320));
        harness.release(harness.areaPoint(420, 320));
        // The band runs from (120, 120) to (420, 320). It covers "b" and "c" only in part, which
        // is enough, and misses "a", which ends at 100.
        QCOMPARE(harness.selectedIds.value(), (ElementIdSet{QStringLiteral("b"), QStringLiteral("c")}));
        QVERIFY(!harness.canvas->content().boxSelectBand());
    }

    void wheelBurstsGrowAndReportOnce()
    {
        FakeTimerScheduler timers;
        // Installed before the canvas is built, so its timers run on the fake clock and the test
        // decides when a wheel burst ends.
        ScopedProgramTimers installed(timers);
        CanvasHarness harness(labelWith("[]"));
        QList<int> percents;
        for (int notch = 0; notch < 3; ++notch) {
            harness.wheel(120);
            percents << harness.canvas->zoomControls().percent();
        }
        // Steps grow within a burst, by 5, 10 and then 15 percent.
        QCOMPARE(percents, (QList<int>{105, 115, 130}));
        QVERIFY(harness.viewReports.isEmpty());
        // The pause ends the burst, and its three notches become one report from 1.0 to 1.3.
        timers.advance(600);
        QCOMPARE(harness.viewReports.size(), 1);
        QCOMPARE(harness.viewReports[0].first.scale, 1.0);
        QCOMPARE(harness.viewReports[0].second.scale, 1.3);
        harness.wheel(120);
        // After the pause the step starts again at 5, giving 135 rather than a further growing
        // step.
        QCOMPARE(harness.canvas->zoomControls().percent(), 135);
        timers.advance(CanvasZoomController::zoomCommitMs);
        QCOMPARE(harness.viewReports.size(), 2);
    }

    void wheelWithoutCtrlDoesNothing()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        CanvasHarness harness(labelWith("[]"));
        harness.wheel(120, {});
        // Lets time pass so that a delayed report would show up.
        timers.advance(500);
        QCOMPARE(harness.canvas->viewState().view().scale, 1.0);
        QVERIFY(harness.viewReports.isEmpty());
    }

    void ctrlPlusZoomsEveryCanvas()
    {
        CanvasHarness first(labelWith("[]"), QStringLiteral("page-1"));
        CanvasHarness second(labelWith("[]"), QStringLiteral("page-2"));
        // The key goes to the window of the first canvas alone, yet both canvases zoom and each
        // reports its own change.
        QTest::keyClick(first.canvas->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(first.canvas->viewState().view().scale, 1.1);
        QCOMPARE(second.canvas->viewState().view().scale, 1.1);
        QCOMPARE(first.viewReports.size(), 1);
        QCOMPARE(second.viewReports.size(), 1);
        QTest::keyClick(first.canvas->windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(first.canvas->viewState().view().scale, 1.0);
        // Plus without Ctrl must leave the scale at 1.0.
        QTest::keyClick(first.canvas->windowHandle(), Qt::Key_Plus);
        QCOMPARE(first.canvas->viewState().view().scale, 1.0);
    }

    void zoomButtonsAndResets()
    {
        CanvasHarness harness(labelWith("[]"));
        // A scale of 0.104 shows as 10 percent, where zooming out is disabled; one press of the
        // other button then shows 20.
        harness.canvas->zoom().handlePointerScaleZoom(0.104);
        QCOMPARE(harness.canvas->zoomControls().percent(), 10);
        QVERIFY(!harness.canvas->zoomControls().zoomOutButton()->isEnabled());
        QTest::mouseClick(harness.canvas->zoomControls().zoomInButton(), Qt::LeftButton);
        QCOMPARE(harness.canvas->zoomControls().percent(), 20);
        // Adds a pan, so the reset has to clear both scale and position.
        harness.drag(QPoint(50, 50), QPoint(90, 50), Qt::ControlModifier);
        const int reports = int(harness.viewReports.size());
        QTest::mouseClick(harness.canvas->zoomControls().resetButton(), Qt::LeftButton);
        QCOMPARE(harness.canvas->viewState().view(), LabelCanvasState{});
        QCOMPARE(harness.viewReports.size(), reports + 1);
        QTest::mouseClick(harness.canvas->zoomControls().resetButton(), Qt::LeftButton);
        // The view is already at its defaults, so a second reset changes nothing and reports
        // nothing.
        QCOMPARE(harness.viewReports.size(), reports + 1);
    }

    void storedViewReachesThePageAndUndoRestoresWithoutReport()
    {
        CanvasHarness harness(jsonFrom(R"({"width":40.0,"height":30.0,"scale":2.5,"panX":40.0,"elements":[]})"));
        // The view stored in the label reaches the page's shared state with a delay, hence the
        // wait.
        QTRY_COMPARE(harness.canvasState.value().scale, 2.5);
        QCOMPARE(harness.canvasState.value().panX, 40.0);
        QCOMPARE(harness.canvas->zoomControls().percent(), 250);
        LabelCanvasState restored;
        restored.scale = 0.5;
        // Sets the shared state from the page's side, as an undo would. The canvas takes it over
        // without a report, which is kept for changes made on the canvas itself.
        harness.canvasState.set(restored);
        QCOMPARE(harness.canvas->viewState().view(), restored);
        QVERIFY(harness.viewReports.isEmpty());
    }

    void pageSelectionReachesTheCanvas()
    {
        CanvasHarness harness(labelWith(oneShape));
        harness.selectedIds.set({QStringLiteral("a")});
        QCOMPARE(harness.canvas->content().selection(), ElementIdSet{QStringLiteral("a")});
        // The selection also has to bring up the handles, not just the stored ids.
        QVERIFY(harness.canvas->canvasArea().handlesOverlay().has_value());
    }

    void resizeHandleDragCommitsOnce()
    {
        CanvasHarness harness(labelWith(oneShape));
        harness.canvas->content().setSelection({QStringLiteral("a")});
        // The resize handle sits on the bottom-right corner (180, 140); the centre (140, 120) stays.
        const QPoint from = harness.areaPoint(180, 140);
        const QPoint to = harness.areaPoint(200, 150);
        harness.press(from);
        harness.moveTo(from, to);
        harness.release(to);
        const Json &shape = harness.element(0);
        // The pointer travels 20 right and 10 down, so 80 by 40 becomes about 100 by 50. The
        // growth is shared by both sides, which keeps the centre at 140. The tolerance of about
        // one unit allows for rounding to whole pixels.
        QVERIFY(near(shape["width"].get<double>(), 100, 1.01));
        QVERIFY(near(shape["height"].get<double>(), 50, 1.01));
        QVERIFY(near(shape["x"].get<double>() + shape["width"].get<double>() / 2, 140, 1e-9));
        // Checked without waiting: the commit is already there when the handle is released.
        QCOMPARE(harness.commits.size(), 1);
        QCOMPARE(harness.commits.first()["elements"][0]["width"], shape["width"]);
    }

    void rotateHandleTurnsAQuarterWithOneCommit()
    {
        CanvasHarness harness(labelWith(oneShape));
        harness.canvas->content().setSelection({QStringLiteral("a")});
        // The rotate handle sits on the top-right corner (180, 100); turn it about the centre (140, 120).
        const QPointF centre = harness.areaPoint(140, 120);
        const QPointF start = harness.areaPoint(180, 100);
        const QPointF arm = start - centre;
        harness.press(start.toPoint());
        // Eighteen steps of 5 degrees add up to 90, moving the pointer along the arc rather than
        // straight to the end.
        for (int step = 1; step <= 18; ++step) {
            const double angle = qDegreesToRadians(step * 5.0);
            // Screen y points down, so this rotation turns clockwise to the eye for positive
            // angles.
            const QPointF turned(arm.x() * std::cos(angle) - arm.y() * std::sin(angle),
                                 arm.x() * std::sin(angle) + arm.y() * std::cos(angle));
            QTest::mouseEvent(QTest::MouseMove, harness.area(), Qt::NoButton, {}, (centre + turned).toPoint());
        }
        // The exact quarter turn of (x, y) is (-y, x), so the arm (40, -20) ends as (20, 40).
        const QPointF endArm(-arm.y(), arm.x());
        harness.release((centre + endArm).toPoint());
        // Pointer positions are rounded to whole pixels, hence the two degrees of tolerance.
        QVERIFY(near(harness.element(0)["rotation"].get<double>(), 90, 2));
        QCOMPARE(harness.commits.size(), 1);
    }

    void handleTapsDeleteAndDuplicate()
    {
        CanvasHarness harness(labelWith(oneShape));
        harness.canvas->content().setSelection({QStringLiteral("a")});
        // Duplicate sits on the bottom-left corner of the box, delete on the top-left one.
        QTest::mouseClick(harness.area(), Qt::LeftButton, {}, harness.areaPoint(100, 140));
        QCOMPARE(harness.canvas->labelData()["elements"].size(), std::size_t(2));
        const Json &copy = harness.element(1);
        // The duplicate is shifted by 10 like a pasted element: x goes from 100 to 110.
        QCOMPARE(copy["x"].get<double>(), 110.0);
        QVERIFY(copy["id"] != "a");
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{QString::fromStdString(copy["id"].get<std::string>())});
        QCOMPARE(harness.commits.size(), 1);
        // Duplicating also writes the source element to the system clipboard under its original id
        // "a".
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(
            QStringLiteral("qembra_label_clip:{\"elements\":[{\"id\":\"a\"")));
        // The copy is now the selected element, so its delete handle sits at (110, 110). The
        // reference taken to it above must not be used after this tap.
        QTest::mouseClick(harness.area(), Qt::LeftButton, {}, harness.areaPoint(110, 110));
        QCOMPARE(harness.canvas->labelData()["elements"].size(), std::size_t(1));
        QCOMPARE(harness.commits.size(), 2);
        QVERIFY(harness.selectedIds.value().isEmpty());
    }

    void lockBadgeTakesNoTap()
    {
        CanvasHarness harness(
            labelWith(R"([{"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0,"locked":true}])"));
        harness.canvas->content().setSelection({QStringLiteral("a")});
        const auto overlay = harness.canvas->canvasArea().handlesOverlay();
        QVERIFY(overlay);
        // A locked element shows the badge in place of the usual handles.
        QCOMPARE(overlay->handles().size(), std::size_t(1));
        QCOMPARE(overlay->handles()[0].kind, SelectionHandleKind::lockBadge);
        // This is the corner where an unlocked element has its delete handle; the tap must remove
        // nothing.
        QTest::mouseClick(harness.area(), Qt::LeftButton, {}, harness.areaPoint(100, 100));
        QCOMPARE(harness.canvas->labelData()["elements"].size(), std::size_t(1));
        QVERIFY(harness.commits.isEmpty());
    }

    void bridgeReachesTheCanvasByPageId()
    {
        CanvasHarness harness(
            labelWith(
                R"([{"id":"a","type":"shape","x":0.0,"y":0.0},{"id":"b","type":"shape","x":10.0,"y":0.0,"column":1},
                                            {"id":"c","type":"shape","x":200.0,"y":0.0,"locked":true}])"),
            QStringLiteral("bridge-page"));
        // Returns false because nothing is selected yet; the later call returns true because there
        // is something to clear.
        QVERIFY(!LabelPreviewEditBridge::tryClearSelection(QStringLiteral("bridge-page")));
        LabelPreviewEditBridge::selectAll(QStringLiteral("bridge-page"));
        // "b", which has a column set to 1, is left out, while the locked "c" is included.
        QCOMPARE(harness.selectedIds.value(), (ElementIdSet{QStringLiteral("a"), QStringLiteral("c")}));
        LabelPreviewEditBridge::deleteSelection(QStringLiteral("bridge-page"));
        // The deletion takes "a" and skips the locked "c", which stays selected.
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{QStringLiteral("c")});
        QCOMPARE(harness.commits.size(), 1);
        QVERIFY(LabelPreviewEditBridge::tryClearSelection(QStringLiteral("bridge-page")));
        QVERIFY(harness.selectedIds.value().isEmpty());
        QVERIFY(!LabelPreviewEditBridge::isInlineLabelTextEditing(QStringLiteral("bridge-page")));
        harness.canvas.reset();
        // The canvas is gone, and a call with its page id must simply do nothing.
        LabelPreviewEditBridge::selectAll(QStringLiteral("bridge-page"));
    }

    void bridgeCopiesAndPastesThroughTheSystemClipboard()
    {
        CanvasHarness harness(labelWith(oneShape), QStringLiteral("clip-page"));
        harness.canvas->content().setSelection({QStringLiteral("a")});
        LabelPreviewEditBridge::copy(QStringLiteral("clip-page"));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("qembra_label_clip:")));
        QVERIFY(harness.commits.isEmpty());
        LabelPreviewEditBridge::paste(QStringLiteral("clip-page"));
        // One commit in total: the copy added none and the paste just one.
        QCOMPARE(harness.commits.size(), 1);
        QCOMPARE(harness.element(1)["x"].get<double>(), 110.0);
        const QString pastedId = QString::fromStdString(harness.element(1)["id"].get<std::string>());
        QCOMPARE(harness.selectedIds.value(), ElementIdSet{pastedId});
        // The pasted copy is the current selection, so the cut removes it and leaves the source.
        LabelPreviewEditBridge::cut(QStringLiteral("clip-page"));
        QCOMPARE(harness.canvas->labelData()["elements"].size(), std::size_t(1));
        QCOMPARE(harness.commits.size(), 2);
    }

    void badElementDataEndsTheGestureWithoutCommit()
    {
        // Each frame, and each step of the gesture, names the damaged key; how many frames fall between the
        // steps is the machine's, so the lines are read rather than counted.
        const ConsoleCapture console;
        // The element being dragged is sound; the damage is in "b", whose x is a string. The
        // gesture is given up for the whole label, so "a" stays at 100 as well.
        CanvasHarness harness(labelWith(R"([{"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0},
                                            {"id":"b","type":"shape","x":"far"}])"));
        const QPoint from = harness.areaPoint(140, 120);
        harness.drag(from, from + QPoint(40, 0));
        QTest::qWait(50);
        QVERIFY(harness.commits.isEmpty());
        QCOMPARE(harness.element(0)["x"].get<double>(), 100.0);
        QVERIFY(console.text().contains(QStringLiteral(R"(element 1 not drawn: label key "x" is not a number)")));
        // At least two lines come from the widget, since the count depends on how many frames were
        // drawn.
        QVERIFY(console.lines().filter(QStringLiteral("[LabelPreviewWidget]")).size() >= 2);
    }
};

QEMBRA_TEST_MAIN(TestLabelPreviewWidget)
#include "test_label_preview_widget.moc"
