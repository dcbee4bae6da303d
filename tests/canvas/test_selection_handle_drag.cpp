/*
 * Drives SelectionHandleDrag through press, move and release and checks which of its callbacks run
 * and what they do to a label. A fixture holds the label and supplies both the callbacks, wired to
 * the real resize and rotate functions, and the handle layout to press on. A press picks a handle
 * from that layout, moves feed the resize or rotate callbacks, and the release ends the gesture or
 * carries out a tap. Each test builds its own fixture, so nothing carries over between them.
 */
#include "helper_canvas.h"

#include "canvas/element_resize.h"
#include "canvas/selection_handle_drag.h"

#include <QtMath>
#include <QtTest>

namespace {

// One shape element of 100 × 20 at (0, 0) with its handles at zoom 1 and an unturned view, where the
// inner frame and label box pixels coincide up to the label's place.
struct HandleFixture {
    Json label = jsonFrom(R"({"width":40,"height":30,"elements":[
        {"id":"a","type":"shape","x":0,"y":0,"width":100,"height":20},
        {"id":"l","type":"shape","x":300,"y":0,"width":50,"height":50,"locked":true}]})");
    ElementResizeSession resize;
    QStringList calls;
    int rotateEnds = 0;
    int expandEnds = 0;

    // The callbacks are matched by position, so their order must follow the fields of
    // SelectionHandleActions. They capture this, so the fixture must stay in place and outlive the
    // drag that uses them.
    SelectionHandleActions actions()
    {
        return {[this](const QString &id) { calls.append("remove " + id); },
                [this](const QString &id) { calls.append("duplicate " + id); },
                [this](const QString &id) { resize.expandStart(label, id); },
                [this](const QString &id, QPointF delta) { resize.expandUpdate(label, id, delta, standardGeometry()); },
                [this](const QString &id) {
                    resize.expandEnd(id);
                    ++expandEnds;
                },
                [this](const QString &id, double degrees) { rotateElementBy(label, id, degrees); },
                [this](const QString &) { ++rotateEnds; }};
    }

    // Element a is read from the label on each call, so handles asked for after a change follow
    // the new geometry. Element l can be hard-coded because no test moves it.
    std::vector<SelectionHandle> handles() const
    {
        ElementViewportDataList data;
        const Json &a = label["elements"][0];
        data.append({"a",
                     {QRectF(a["x"].get<double>(), a["y"].get<double>(), a["width"].get<double>(), a["height"].get<double>()),
                      a.value("rotation", 0.0), false, "shape"}});
        data.append({"l", {QRectF(300, 0, 50, 50), 0, false, "shape"}});
        return selectionHandlesLayout({"a", "l"}, {"l"}, data, 1);
    }
    const Json &a() const { return label["elements"][0]; }
};

} // namespace

class TestSelectionHandleDrag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resizeHandleDragGrowsAroundTheCentre()
    {
        HandleFixture fixture;
        SelectionHandleDrag drag(fixture.actions());
        QVERIFY(drag.press(fixture.handles(), {100, 20}, {50, 10}));
        drag.move({110, 20});
        drag.move({120, 25});
        drag.release();
        // The pointer went from (100, 20) to (120, 25), a delta of (20, 5), which is added to the
        // size once. The width is shared between both sides of the centre: x = 50 - 120 / 2 = -10.
        QCOMPARE(fixture.a()["width"].get<double>(), 120.0);
        QCOMPARE(fixture.a()["height"].get<double>(), 25.0);
        QCOMPARE(fixture.a()["x"].get<double>(), -10.0);
        QCOMPARE(fixture.expandEnds, 1);
        QVERIFY(fixture.calls.isEmpty());
    }

    void tapsDeleteAndDuplicateButDragsDoNot()
    {
        HandleFixture fixture;
        SelectionHandleDrag drag(fixture.actions());
        QVERIFY(drag.press(fixture.handles(), {0, 0}, {50, 10}));
        drag.release();
        QVERIFY(drag.press(fixture.handles(), {0, 20}, {50, 10}));
        drag.release();
        QVERIFY(drag.press(fixture.handles(), {0, 20}, {50, 10}));
        // The tap cannot be carried out on press, because this movement of 5 px each way must
        // still be able to cancel it. The expected list therefore holds one duplicate for two
        // presses on that handle.
        drag.move({5, 25});
        drag.release();
        QCOMPARE(fixture.calls, QStringList({"remove a", "duplicate a"}));
    }

    void lockBadgeAndEmptyPlacesTakeNoInput()
    {
        HandleFixture fixture;
        SelectionHandleDrag drag(fixture.actions());
        // The bottom-right corner of the locked element carries its badge. A refused press returns
        // false and leaves no drag active, so the caller can use the press for something else.
        QVERIFY(!drag.press(fixture.handles(), {350, 50}, {325, 25}));
        QVERIFY(!drag.press(fixture.handles(), {50, 10}, {50, 10}));
        QVERIFY(!drag.active());
    }

    void rotateHandleTurnsAFullCircle()
    {
        HandleFixture fixture;
        SelectionHandleDrag drag(fixture.actions());
        const QPointF centre(50, 10);
        QVERIFY(drag.press(fixture.handles(), {100, 0}, centre));
        // The angle and distance of the pressed corner (100, 0) from the centre, so that the
        // circle starts exactly at the press point.
        const double start = std::atan2(-10.0, 50.0);
        const double radius = std::hypot(50.0, 10.0);
        for (int step = 1; step <= 120; ++step) {
            const double angle = start + qDegreesToRadians(step * 3.0);
            drag.move(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
        }
        drag.release();
        // 120 steps of 3° add up to 360 and are not folded back to 0. The sum also shows that
        // passing the ±180° seam of the pointer angle adds no jump.
        QVERIFY(near(fixture.a()["rotation"].get<double>(), 360, 1e-9));
        QCOMPARE(fixture.rotateEnds, 1);
    }
};

QTEST_MAIN(TestSelectionHandleDrag)
#include "test_selection_handle_drag.moc"
