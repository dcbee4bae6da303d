/*
 * Checks the pieces behind working with a selection: the size and place of the handles, double
 * click detection, the rotation shared by several elements, and the path of a drag from screen
 * pixels to element coordinates. On that path a pointer movement is either given in screen pixels
 * or first expressed in the frame of a turned element, then converted to content coordinates and
 * finally added to the unlocked selected elements. The tests use literal labels and geometry, with
 * expected values that can be worked out by hand.
 */
#include "helper_canvas.h"

#include "canvas/canvas_element_geometry.h"
#include "canvas/element_move.h"
#include "canvas/pointer_double_click_detector.h"
#include "canvas/selection_handles_geometry.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

// Handles, double clicks and the arithmetic of moving the selection.
class TestSelectionTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handleSizes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("touch");
        QTest::addColumn<double>("icon");
        // The rows fit a touch size of 34 px × scale held between 28 and 72: 17 is raised to 28,
        // 68 stays and 102 is cut to 72. The icon is 0.62 of the touch size, for example 34 × 0.62
        // = 21.08.
        QTest::newRow("50 %") << 0.5 << 28.0 << 17.36;
        QTest::newRow("100 %") << 1.0 << 34.0 << 21.08;
        QTest::newRow("200 %") << 2.0 << 68.0 << 42.16;
        QTest::newRow("300 %") << 3.0 << 72.0 << 44.64;
    }
    void handleSizes()
    {
        QFETCH(double, scale);
        QFETCH(double, touch);
        QFETCH(double, icon);
        QVERIFY(near(handleHitForCanvasScale(scale), touch));
        QVERIFY(near(handleIconSizeForHit(handleHitForCanvasScale(scale)), icon));
    }

    void handlesSitOnTheTurnedCorners()
    {
        ElementViewportDataList data;
        data.append({QStringLiteral("a"), {QRectF(0, 0, 100, 20), 90, false, QStringLiteral("shape")}});
        const auto handles = selectionHandlesLayout({QStringLiteral("a")}, {}, data, 1);
        QCOMPARE(handles.size(), std::size_t(4));
        // The order remove, rotate, duplicate, resize is part of what is checked; other tests here
        // pick handles by index.
        QCOMPARE(handles[0].kind, SelectionHandleKind::remove);
        // Centre (50, 10): the element's own top-left corner lies 10 right of and 50 above it.
        QVERIFY(near(handles[0].square.center(), QPointF(60, -40)));
        QCOMPARE(handles[0].square.size(), QSizeF(34, 34));
        QCOMPARE(handles[1].kind, SelectionHandleKind::rotate);
        QCOMPARE(handles[2].kind, SelectionHandleKind::duplicate);
        QCOMPARE(handles[3].kind, SelectionHandleKind::resize);
        QCOMPARE(handles[3].iconAsset, QStringLiteral("icon/label_expand.png"));
    }

    void lockedElementShowsOnlyItsBadge()
    {
        ElementViewportDataList data;
        data.append({QStringLiteral("free"), {QRectF(0, 0, 80, 24), 0, false, QStringLiteral("text")}});
        data.append({QStringLiteral("fixed"), {QRectF(200, 0, 80, 24), 0, false, QStringLiteral("text")}});
        data.append({QStringLiteral("scaled"), {QRectF(400, 0, 80, 24), 0, true, QStringLiteral("text")}});
        const auto handles = selectionHandlesLayout(
            {QStringLiteral("fixed"), QStringLiteral("free"), QStringLiteral("scaled"), QStringLiteral("no data")},
            {QStringLiteral("fixed")}, data, 1);
        // The handles follow the order of the selection: one badge for the locked element, four
        // handles each for the two others, and none for the id without viewport data.
        QCOMPARE(handles.size(), std::size_t(9));
        QCOMPARE(handles[0].kind, SelectionHandleKind::lockBadge);
        QVERIFY(near(handles[0].square.center(), QPointF(280, 24)));
        // Index 4 is the resize handle of the free text and index 8 that of the scaled text. The
        // flag in the viewport data is what tells their icons apart.
        QCOMPARE(handles[4].iconAsset, QStringLiteral("icon/stretch.png"));
        QCOMPARE(handles[8].iconAsset, QStringLiteral("icon/label_expand.png"));
    }

    void doubleClick_data()
    {
        QTest::addColumn<qint64>("secondAfterMs");
        QTest::addColumn<QPointF>("secondAt");
        QTest::addColumn<bool>("fires");
        // Both limits are inclusive, so this row sits exactly on them and the next two just beyond
        // one each.
        QTest::newRow("450 ms, 28 px") << qint64(450) << QPointF(28, 0) << true;
        QTest::newRow("451 ms") << qint64(451) << QPointF(0, 0) << false;
        QTest::newRow("28.5 px") << qint64(10) << QPointF(28.5, 0) << false;
        // A negative interval is below 450 ms too, so it needs a check of its own.
        QTest::newRow("timed before the first") << qint64(-10) << QPointF(0, 0) << false;
    }
    void doubleClick()
    {
        QFETCH(qint64, secondAfterMs);
        QFETCH(QPointF, secondAt);
        QFETCH(bool, fires);
        LabelPointerDoubleClickDetector detector;
        QVERIFY(!detector.press(Qt::LeftButton, QPointF(0, 0), 1000));
        QCOMPARE(detector.press(Qt::LeftButton, secondAt, 1000 + secondAfterMs), fires);
        // A press that did not fire becomes the new record.
        if (!fires)
            QVERIFY(detector.press(Qt::LeftButton, secondAt, 1000 + secondAfterMs + 100));
    }

    void otherButtonsNeitherFireNorDisturb()
    {
        LabelPointerDoubleClickDetector detector;
        QVERIFY(!detector.press(Qt::LeftButton, QPointF(5, 5), 0));
        QVERIFY(!detector.press(Qt::RightButton, QPointF(100, 100), 100));
        // The right press at (100, 100) neither replaced nor cleared the record of the first left
        // press, which is 200 ms old and about 1.4 px away.
        QVERIFY(detector.press(Qt::LeftButton, QPointF(6, 6), 200));
        // A triple click fires once; its third press starts a new record.
        QVERIFY(!detector.press(Qt::LeftButton, QPointF(6, 6), 300));
        // The left button is looked for among the pressed buttons, so holding the right one as
        // well does not prevent a double click.
        QVERIFY(detector.press(Qt::LeftButton | Qt::RightButton, QPointF(6, 6), 400));
    }

    void commonRotation_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<double>("rotation"); // NaN: none
        // The rotations differ by 0.005°, and the result is the value of the first element, not an
        // average.
        QTest::newRow("within 0.01°") << R"([{"id":"a","rotation":30.0},{"id":"b","rotation":30.005}])"
                                      << QStringList{"a", "b"} << 30.0;
        QTest::newRow("disagreeing") << R"([{"id":"a","rotation":30.0},{"id":"b","rotation":45.0}])"
                                     << QStringList{"a", "b"} << std::nan("");
        // A missing rotation reads as 0, so the locked element disagrees with 30.
        QTest::newRow("locked ones count")
            << R"([{"id":"a","rotation":30.0},{"id":"b","locked":true}])" << QStringList{"a", "b"} << std::nan("");
        QTest::newRow("an element without id is known by its index")
            << R"([{"rotation":30.0},{"id":"b"}])" << QStringList{"0", "b"} << std::nan("");
        QTest::newRow("without id, agreeing")
            << R"([{"rotation":30.0},{"id":"b","rotation":30.0}])" << QStringList{"0", "b"} << 30.0;
        // With nothing to compare the answer is 0, which callers can tell from the empty optional
        // that means disagreement.
        QTest::newRow("empty selection") << R"([{"id":"a","rotation":30.0}])" << QStringList{} << 0.0;
        QTest::newRow("none found") << R"([{"id":"a","rotation":30.0}])" << QStringList{"x"} << 0.0;
    }
    void commonRotation()
    {
        QFETCH(QString, elements);
        QFETCH(QStringList, selection);
        QFETCH(double, rotation);
        Json label = jsonFrom(QStringLiteral(R"({"elements":%1})").arg(elements));
        ElementIdSet ids;
        for (const QString &id : selection)
            ids.insert(id);
        const std::optional<double> common = uniformRotationForMultiDrag(label, ids);
        // NaN equals nothing, itself included, so the rows without a common rotation have to be
        // recognised this way.
        if (std::isnan(rotation))
            QCOMPARE(common, std::nullopt);
        else
            QCOMPARE(common, rotation);
    }

    void dragDeltas_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("viewTurns");
        QTest::addColumn<QPointF>("screenMove");
        QTest::addColumn<QPointF>("content");
        // Content moves are screen moves divided by the zoom: 40 / 2 = 20.
        QTest::newRow("zoom 2, rightward") << 2.0 << 0 << QPointF(40, 0) << QPointF(20, 0);
        // Undoing the view's quarter turn maps (x, y) to (y, -x), so (40, 0) becomes (0, -40).
        QTest::newRow("view turned, rightward") << 1.0 << 1 << QPointF(40, 0) << QPointF(0, -40);
    }
    void dragDeltas()
    {
        QFETCH(double, scale);
        QFETCH(int, viewTurns);
        QFETCH(QPointF, screenMove);
        QFETCH(QPointF, content);
        const CanvasViewGeometry geometry = standardGeometry(scale, viewTurns);
        // The flag says which space the movement is in: true for screen pixels, false for the
        // frame of a selected element. In the second case the last argument is the rotation needed
        // to undo that frame.
        QVERIFY(near(elementDragDeltaToContent(screenMove, true, geometry, 0.0), content));
        // The same movement reported by the frame of a selected element turned by 30°.
        const QPointF framed = areaDeltaToElementFrame(screenMove, 30, scale);
        QVERIFY(near(elementDragDeltaToContent(framed, false, geometry, 30.0), content));
    }

    void frameDragOfATurnedElement_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("viewTurns");
        QTest::addColumn<QPointF>("content");
        QTest::newRow("zoom 1") << 1.0 << 0 << QPointF(10, 0);
        QTest::newRow("zoom 2") << 2.0 << 0 << QPointF(5, 0);
        QTest::newRow("zoom 2, view turned") << 2.0 << 1 << QPointF(0, -5);
    }
    void frameDragOfATurnedElement()
    {
        QFETCH(double, scale);
        QFETCH(int, viewTurns);
        QFETCH(QPointF, content);
        // An element turned by 90° dragged 10 px to the right on screen by its frame.
        const QPointF framed = areaDeltaToElementFrame(QPointF(10, 0), 90, scale);
        // The frame delta has already been divided by the zoom, so the conversion to content must
        // not divide again. At zoom 2 it is (0, -5), and turning it back by 90° gives (5, 0).
        QVERIFY(near(framed, QPointF(0, -10 / scale)));
        QVERIFY(near(elementDragDeltaToContent(framed, false, standardGeometry(scale, viewTurns), 90.0), content));
    }

    void frameDragWithoutCommonRotationFollowsTheElementsAxes()
    {
        const QPointF framed(0, -10);
        // Without a common rotation there is no turn to undo, so the delta passes through
        // unchanged at zoom 1 in an unturned view.
        QVERIFY(near(elementDragDeltaToContent(framed, false, standardGeometry(), std::nullopt), QPointF(0, -10)));
    }

    void dropMovesOnlyUnlockedSelectedElements()
    {
        Json label = jsonFrom(R"({"elements":[{"id":"a","x":10.0,"y":20.0},{"id":"b","x":10.0,"locked":true},
                                              {"x":1.0},{"id":"c","x":5.0}]})");
        // The third element has no id and is addressed by its index "2".
        applyDragOffset(label, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("2")}, QPointF(30, -5));
        QCOMPARE(label["elements"][0]["x"].get<double>(), 40.0);
        QCOMPARE(label["elements"][0]["y"].get<double>(), 15.0);
        QCOMPARE(label["elements"][1]["x"].get<double>(), 10.0);
        // A skipped element must not gain a y either, whereas the one without id below gets y = 0
        // - 5 because a missing coordinate counts as 0.
        QVERIFY(!label["elements"][1].contains("y"));
        QCOMPARE(label["elements"][2]["x"].get<double>(), 31.0);
        QCOMPARE(label["elements"][2]["y"].get<double>(), -5.0);
        QCOMPARE(label["elements"][3]["x"].get<double>(), 5.0);
    }

    void dropWithAWrongKindChangesNothing()
    {
        Json label = jsonFrom(R"({"elements":[{"id":"a","x":10.0},{"id":"b","x":"far"}]})");
        const Json before = label;
        // Element a is valid and comes before b, so its new position must not be written until all
        // the selected elements have been read. Otherwise the exception would leave a half-moved
        // selection.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 applyDragOffset(label, {QStringLiteral("a"), QStringLiteral("b")}, QPointF(1, 1)));
        QCOMPARE(label, before);
    }

    void allLocked()
    {
        const Json label = jsonFrom(R"({"elements":[{"id":"a","locked":true},{"id":"b","locked":true},{"id":"c"}]})");
        QVERIFY(allSelectedElementsLocked(label, {QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(!allSelectedElementsLocked(label, {QStringLiteral("a"), QStringLiteral("c")}));
        // An id that names no element makes the answer false, so a stale selection is not taken
        // for a locked one.
        QVERIFY(!allSelectedElementsLocked(label, {QStringLiteral("a"), QStringLiteral("gone")}));
        QVERIFY(!allSelectedElementsLocked(label, {}));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestSelectionTools)
#include "test_selection_tools.moc"
