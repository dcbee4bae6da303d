/*
 * Checks the geometry that decides which label elements a point, a click margin or a rubber band
 * reaches. Most tests build a label from JSON, turn it into entries for one view geometry and
 * query those entries, with no widget involved. Expected values are written in label box pixels
 * and carried by at into the inner frame, the frame in which the entries' rectangles lie. Entries
 * hold positions for the geometry they were built with, so a query needs points from that same
 * geometry.
 */
#include "helper_canvas.h"

#include "canvas/canvas_element_geometry.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// Inner-frame point of label box pixels.
QPointF at(const CanvasViewGeometry &geometry, double x, double y)
{
    return geometry.boxToInner(QPointF(x, y));
}

// Expects a point of the canvas area and converts it to the inner frame itself. Tests that pass
// the result of at directly use an unturned view, where both frames agree; in a turned view the
// point must go through innerToArea first.
std::optional<QString> hit(const Json &label, const CanvasViewGeometry &geometry, QPointF areaPoint,
                           const ElementIdSet &selection = {})
{
    return hitTestElementAt(canvasElementEntries(label, geometry), geometry.toInnerViewCoords(areaPoint), selection,
                            geometry.scale());
}

} // namespace

class TestCanvasHitTesting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rotatedContainment_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("inside");
        // A 100 × 20 rectangle centred on (50, 10).
        QTest::newRow("upright, 40 right") << QPointF(90, 10) << 0.0 << true;
        // (100, 20) is the bottom right corner: here the edges belong to the rectangle on all
        // sides, unlike in halfOpenContains.
        QTest::newRow("upright, on the edge") << QPointF(100, 20) << 0.0 << true;
        // Turned by 90° about (50, 10), the rectangle covers 40..60 × -40..60. So (90, 10) falls
        // outside, while (50, 50) and the edge point (50, -40) are in.
        QTest::newRow("quarter turn, 40 right") << QPointF(90, 10) << 90.0 << false;
        QTest::newRow("quarter turn, 40 below") << QPointF(50, 50) << 90.0 << true;
        QTest::newRow("quarter turn, 50 above, on the edge") << QPointF(50, -40) << 90.0 << true;
        // Each ordered comparison with NaN is false, so a check written as "within the limits"
        // rejects this point, whereas one written as "not beyond the limits" would accept it.
        QTest::newRow("not a number") << QPointF(std::nan(""), 10) << 0.0 << false;
    }
    void rotatedContainment()
    {
        QFETCH(QPointF, point);
        QFETCH(double, angle);
        QFETCH(bool, inside);
        QCOMPARE(pointInRotatedRect(point, QRectF(0, 0, 100, 20), angle), inside);
    }

    void rotatedElementIsHitWhereItIsShown_data()
    {
        QTest::addColumn<int>("viewTurns");
        QTest::newRow("upright view") << 0;
        QTest::newRow("view turned once") << 1;
        QTest::newRow("view turned twice") << 2;
        QTest::newRow("view turned three times") << 3;
    }
    void rotatedElementIsHitWhereItIsShown()
    {
        QFETCH(int, viewTurns);
        // An unselected 100 × 20 element turned by 90°, its centre at box (200, 100).
        const Json label = jsonFrom(R"({"elements":[{"id":"a","type":"shape","x":150.0,"y":90.0,"width":100.0,
                                        "height":20.0,"rotation":90.0}]})");
        const CanvasViewGeometry geometry = standardGeometry(1, viewTurns);
        // Wherever the view's turns carry its centre, the element stands 20 px wide and 100 px tall on screen.
        const QPointF centre = geometry.innerToArea(at(geometry, 200, 100));
        // Across its long axis the turned element reaches only 10 px from the centre, so 40 px to
        // the right misses. If the rotation were ignored, this point would hit and the next one,
        // 40 px below, would miss.
        QCOMPARE(hit(label, geometry, centre + QPointF(40, 0)), std::nullopt);
        QCOMPARE(hit(label, geometry, centre + QPointF(0, 40)), QStringLiteral("a"));
        // One pixel inside the half length of 50. The element is unselected, so no margin can help
        // the hit.
        QCOMPARE(hit(label, geometry, centre + QPointF(0, -49)), QStringLiteral("a"));
    }

    void selectionMarginAtZoomTwo()
    {
        // At zoom 2 the margin of a selected element is 40 screen px; 30 px left of its box lies inside.
        const Json label =
            jsonFrom(R"({"elements":[{"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0}]})");
        const CanvasViewGeometry geometry = standardGeometry(2);
        // The margin is 20 box pixels, which zoom 2 turns into 40 on screen. The 30 px used here
        // are 15 box pixels, at the middle of the element's height.
        const QPointF leftOfBox = at(geometry, 100, 120) - QPointF(30, 0);
        QCOMPARE(hit(label, geometry, leftOfBox, {QStringLiteral("a")}), QStringLiteral("a"));
        QCOMPARE(hit(label, geometry, leftOfBox), std::nullopt);
        // 30 + 11 = 41 px from the box, just past the margin of 40, so even the selected element
        // is missed.
        QCOMPARE(hit(label, geometry, leftOfBox - QPointF(11, 0), {QStringLiteral("a")}), std::nullopt);
    }

    void topmostElementWins()
    {
        // Later elements in the array lie on top. The two squares share 50..100 × 50..100, so (75,
        // 75) is in both and (25, 25) only in the lower one.
        const Json label = jsonFrom(R"({"elements":[
            {"id":"under","type":"shape","x":0.0,"y":0.0,"width":100.0,"height":100.0},
            {"id":"over","type":"shape","x":50.0,"y":50.0,"width":100.0,"height":100.0}]})");
        const CanvasViewGeometry geometry = standardGeometry();
        QCOMPARE(hit(label, geometry, at(geometry, 75, 75)), QStringLiteral("over"));
        QCOMPARE(hit(label, geometry, at(geometry, 25, 25)), QStringLiteral("under"));
        // The selected lower element's margin reaches past the upper one only where that does not cover it.
        QCOMPARE(hit(label, geometry, at(geometry, 110, -10), {QStringLiteral("under")}), QStringLiteral("under"));
        // Being selected does not raise an element: the point lies in both squares, and the upper
        // one still wins.
        QCOMPARE(hit(label, geometry, at(geometry, 75, 75), {QStringLiteral("under")}), QStringLiteral("over"));
    }

    void elementsOffTheCanvasAreSkipped()
    {
        // The string, the null and the element of column 1 give no entry and no error. An element
        // without an id takes its index in the whole array as its id, so skipped items still count
        // and the last one becomes "4", not "1".
        const Json label = jsonFrom(R"({"elements":[
            {"type":"shape","x":0.0,"y":0.0,"width":50.0,"height":50.0},
            "not a map",
            {"id":"second column","type":"shape","column":1,"x":0.0,"y":0.0,"width":50.0,"height":50.0},
            null,
            {"type":"shape","x":100.0,"y":0.0}]})");
        const CanvasViewGeometry geometry = standardGeometry();
        const std::vector<CanvasElementEntry> entries = canvasElementEntries(label, geometry);
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].id, QStringLiteral("0"));
        QCOMPARE(entries[1].id, QStringLiteral("4"));
        // Size defaults of hit testing: 80 × 24.
        QCOMPARE(entries[1].rect.size(), QSizeF(80, 24));
        QCOMPARE(hit(label, geometry, at(geometry, 10, 10)), QStringLiteral("0"));
    }

    void wrongKindIsAnError()
    {
        // Items that are not maps are skipped, but a map whose field has the wrong type must
        // throw: a text as x is not replaced by a default.
        const Json label = jsonFrom(R"({"elements":[{"id":"a","x":"left"}]})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, canvasElementEntries(label, standardGeometry()));
    }

    void selectionBoundsAreHalfOpen()
    {
        // c is left out of the selection on purpose: with its margin it would pull the top left
        // corner of the bounds from (80, 80) to (-20, -20).
        const Json label = jsonFrom(R"({"elements":[
            {"id":"a","type":"shape","x":100.0,"y":100.0,"width":100.0,"height":50.0},
            {"id":"b","type":"shape","x":300.0,"y":200.0,"width":20.0,"height":20.0,"rotation":45.0},
            {"id":"c","type":"shape","x":0.0,"y":0.0,"width":10.0,"height":10.0}]})");
        const CanvasViewGeometry geometry = standardGeometry();
        const auto entries = canvasElementEntries(label, geometry);
        // A selection that matches no entry gives no rectangle at all, so callers must check
        // before using the bounds.
        QCOMPARE(selectionBoundingRect(entries, {QStringLiteral("missing")}, 1), std::nullopt);
        const std::optional<QRectF> bounds =
            selectionBoundingRect(entries, {QStringLiteral("a"), QStringLiteral("b")}, 1);
        QVERIFY(bounds);
        // a with its margin starts at box (80, 80); b's 60 × 60 frame turned by 45° reaches 30√2 from (310, 210).
        QVERIFY(near(bounds->topLeft(), at(geometry, 80, 80)));
        // b's side is 20 plus a margin of 20 at both ends, so 60. Turned by 45°, its corners lie
        // 30√2 ≈ 42.43 from the centre, which puts the far limit of the bounds near (352.43,
        // 252.43). a ends earlier, at (220, 170).
        QVERIFY(near(bounds->bottomRight(), at(geometry, 310 + 30 * std::sqrt(2.0), 210 + 30 * std::sqrt(2.0))));
        // The top and left edges belong to the bounds, the right and bottom edges do not; a point
        // 0.001 inside the far corner is in again.
        QVERIFY(halfOpenContains(*bounds, bounds->topLeft()));
        QVERIFY(!halfOpenContains(*bounds, QPointF(bounds->right(), bounds->top())));
        QVERIFY(!halfOpenContains(*bounds, QPointF(bounds->left(), bounds->bottom())));
        QVERIFY(halfOpenContains(*bounds, bounds->bottomRight() - QPointF(0.001, 0.001)));
    }

    void rubberBand_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QStringList>("taken");
        // a: 0..100 × 0..100; b: 50..150 × 50..150; r: 100 × 20 at (300, 300) turned by 90°.
        QTest::newRow("zero-size band inside two elements")
            << QPointF(75, 75) << QPointF(75, 75) << QStringList{"a", "b"};
        // A band without area acts as a point: it takes both squares at (75, 75), not just the
        // topmost, and nothing here.
        QTest::newRow("zero-size band on empty space") << QPointF(250, 30) << QPointF(250, 30) << QStringList{};
        QTest::newRow("band touching an edge only") << QPointF(150, 0) << QPointF(200, 40) << QStringList{};
        // Drawn from bottom right to top left. rectFromTwoPoints has to order the corners into
        // 90..120 × 90..120, which overlaps both squares.
        QTest::newRow("corners in any order") << QPointF(120, 120) << QPointF(90, 90) << QStringList{"a", "b"};
        // On screen r covers 340..360 × 260..360, so this band lies wholly within its visible
        // outline. It takes nothing, because the band is compared with the stored rectangle
        // 300..400 × 300..320.
        QTest::newRow("turned outline, not the rectangle") << QPointF(345, 260) << QPointF(355, 280) << QStringList{};
        // The reverse case: inside the stored rectangle but left of the turned outline, which
        // starts at x = 340, and r is taken.
        QTest::newRow("unrotated rectangle") << QPointF(310, 305) << QPointF(320, 315) << QStringList{"r"};
    }
    void rubberBand()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QStringList, taken);
        const Json label = jsonFrom(R"({"elements":[
            {"id":"a","type":"shape","x":0.0,"y":0.0,"width":100.0,"height":100.0},
            {"id":"b","type":"shape","x":50.0,"y":50.0,"width":100.0,"height":100.0},
            {"id":"r","type":"shape","x":300.0,"y":300.0,"width":100.0,"height":20.0,"rotation":90.0}]})");
        const CanvasViewGeometry geometry = standardGeometry();
        const QRectF band = rectFromTwoPoints(at(geometry, from.x(), from.y()), at(geometry, to.x(), to.y()));
        // The lists are compared in order too, so ids must come in label order.
        QCOMPARE(elementsInRect(canvasElementEntries(label, geometry), band).ids(), taken);
    }

    void tablePoint_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("boxPoint");
        QTest::addColumn<QPointF>("local");
        // A 120 × 60 table at (100, 100).
        QTest::newRow("upright") << 0.0 << 1.0 << QPointF(130, 115) << QPointF(30, 15);
        // The local point is in unzoomed table pixels, so zoom 3 gives the same (30, 15) as zoom
        // 1.
        QTest::newRow("zoomed") << 0.0 << 3.0 << QPointF(130, 115) << QPointF(30, 15);
        // Turned by 90° about its centre (160, 130): the local top-left corner lies at box (190, 70).
        QTest::newRow("turned") << 90.0 << 1.0 << QPointF(180, 80) << QPointF(10, 10);
        // A negative local x marks a row that expects no point; (90, 115) lies 10 px left of the
        // table.
        QTest::newRow("outside") << 0.0 << 1.0 << QPointF(90, 115) << QPointF(-1, -1);
    }
    void tablePoint()
    {
        QFETCH(double, rotation);
        QFETCH(double, scale);
        QFETCH(QPointF, boxPoint);
        QFETCH(QPointF, local);
        Json label =
            jsonFrom(R"({"elements":[{"id":"t","type":"table","x":100.0,"y":100.0,"width":120.0,"height":60.0}]})");
        // The rotation is about the centre (160, 130). For the turned row, local (10, 10) is (-50,
        // -20) from the centre; a quarter turn makes that (20, -50), hence box (180, 80).
        label["elements"][0]["rotation"] = rotation;
        const CanvasViewGeometry geometry = standardGeometry(scale);
        const std::optional<QPointF> found = tableLocalPointer(
            canvasElementEntries(label, geometry), QStringLiteral("t"), at(geometry, boxPoint.x(), boxPoint.y()));
        if (local.x() < 0) {
            QCOMPARE(found, std::nullopt);
            return;
        }
        QVERIFY(found);
        // Scaling and rotation add rounding, hence a wider tolerance than the default of near.
        QVERIFY2(near(*found, local, 1e-6), qPrintable(QStringLiteral("%1,%2").arg(found->x()).arg(found->y())));
    }

    void tablePointNeedsATableOfPositiveSize()
    {
        // t has no width, and the default width of 80 used for hit testing must not stand in for
        // it, or (10, 10) would lie inside. s has a proper size around the same point, so only its
        // type rules it out.
        const Json label = jsonFrom(R"({"elements":[{"id":"t","type":"table","x":0.0,"y":0.0,"height":60.0},
                                                      {"id":"s","type":"shape","x":0.0,"y":0.0,"width":60.0,"height":60.0}]})");
        const CanvasViewGeometry geometry = standardGeometry();
        const auto entries = canvasElementEntries(label, geometry);
        QCOMPARE(tableLocalPointer(entries, QStringLiteral("t"), at(geometry, 10, 10)), std::nullopt);
        QCOMPARE(tableLocalPointer(entries, QStringLiteral("s"), at(geometry, 10, 10)), std::nullopt);
    }

    void viewportDataFollowsTheDragUnlessLocked()
    {
        const Json label = jsonFrom(R"({"elements":[
            {"id":"a","type":"text","x":0.0,"y":0.0,"width":100.0,"height":20.0,"scaleMode":true,"rotation":30.0},
            {"id":"b","type":"shape","x":200.0,"y":0.0,"width":50.0,"height":50.0,"locked":true},
            {"id":"c","type":"shape","x":400.0,"y":0.0,"width":50.0,"height":50.0}]})");
        const CanvasViewGeometry geometry = standardGeometry(2, 1);
        // The drag of (10, 5) is in box pixels and is multiplied by the scale of 2, so a moves by
        // (20, 10). b is locked and stays where it is.
        const auto data = selectedElementViewportData(canvasElementEntries(label, geometry),
                                                      {QStringLiteral("b"), QStringLiteral("a")}, QPointF(10, 5), 2);
        QCOMPARE(data.size(), 2);
        // The result follows the label's order, not the order in which the ids were given; c is
        // not selected and does not appear.
        QCOMPARE(data[0].first, QStringLiteral("a"));
        QVERIFY(near(data[0].second.rect.topLeft(), at(geometry, 0, 0) + QPointF(20, 10)));
        // The view's one quarter turn is taken off the element's own angle: 30 - 90 = -60.
        QCOMPARE(data[0].second.rotation, -60.0);
        QVERIFY(data[0].second.scaleMode);
        QCOMPARE(data[0].second.type, QStringLiteral("text"));
        QVERIFY(near(data[1].second.rect.topLeft(), at(geometry, 200, 0)));
        QCOMPARE(lockedIdsAmong(label, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}).ids(),
                 QStringList{"b"});
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestCanvasHitTesting)
#include "test_canvas_hit_testing.moc"
