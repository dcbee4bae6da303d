/*
 * Checks how dragging the resize and rotate handles rewrites an element inside the label's JSON.
 * An ElementResizeSession takes a screen movement, converts it with the view geometry and edits
 * the element in place, returning false in the cases here where it changes nothing. expandStart
 * and expandEnd bracket a gesture and matter for scale-mode text, whose baseline lives between
 * them; other kinds are also resized here without a start. RotateHandleTracker turns pointer
 * positions into degree steps, which rotateElementBy adds to the element. One test goes through
 * the canvas widget to cover the path from handle callback to label.
 */
#include "helper_canvas_widget.h"

#include "canvas/element_resize.h"
#include "canvas/selection_handles_overlay.h"
#include "model/fake_text_engine.h"
#include "model/map_readers.h"
#include "model/text_label_text_metrics.h"

#include "support/test_main.h"

#include <QtTest>

#include <cmath>

namespace {

// The text is placed as it stands into the elements array, so an argument has to be a complete
// JSON object.
Json labelWith(const QString &element)
{
    return jsonFrom(QStringLiteral(R"({"width":40,"height":30,"elements":[%1]})").arg(element));
}

const Json &first(const Json &label)
{
    return label["elements"][0];
}
// Reads the current value from the label, so it shows what a resize has just written; the key has
// to exist, since indexing a const Json adds nothing.
double num(const Json &label, const char *key)
{
    return first(label)[key].get<double>();
}

} // namespace

class TestElementResize : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void proportionalAndFreeRules_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("expected");

        // f = 1 + (10 / 100 + 10 / 50) / 2 = 1.15 gives 115 × 57.5. Half of the growth goes to
        // either side, so x becomes -7.5 and y -3.75 with the centre still at (50, 25).
        QTest::newRow("image keeps proportion and centre")
            << R"({"id":"a","type":"image","x":0,"y":0,"width":100,"height":50})" << QPointF(10, 10) << 1.0
            << QRectF(-7.5, -3.75, 115, 57.5);
        QTest::newRow("barcode three to one") << R"({"id":"a","type":"barcode","x":0,"y":0,"width":90,"height":30})"
                                              << QPointF(9, 3) << 1.0 << QRectF(-4.5, -1.5, 99, 33);
        // Doubling would give 18000 × 6000; the height limit of 3333 brings the width to 9999,
        // which keeps three to one around the centre (4500, 1500).
        QTest::newRow("barcode stops at 3333")
            << R"({"id":"a","type":"barcode","x":0,"y":0,"width":9000,"height":3000})" << QPointF(9000, 3000) << 1.0
            << QRectF(-499.5, -166.5, 9999, 3333);
        // 20 - 30 = -10 is raised to 8, and the box stays centred on (10, 10).
        QTest::newRow("shape down to 8") << R"({"id":"a","type":"shape","x":0,"y":0,"width":20,"height":20})"
                                         << QPointF(-30, -30) << 1.0 << QRectF(6, 6, 8, 8);
        QTest::newRow("zoom 2 halves the movement") << R"({"id":"a","type":"shape","x":0,"y":0,"width":20,"height":20})"
                                                    << QPointF(20, 20) << 2.0 << QRectF(-5, -5, 30, 30);
        // The movement is turned back into the element's own axes, so (0, 10) on screen becomes 10
        // px of width. x falls by 5 while y stays.
        QTest::newRow("turned 90: down on screen widens")
            << R"({"id":"a","type":"shape","x":0,"y":0,"width":20,"height":20,"rotation":90})" << QPointF(0, 10) << 1.0
            << QRectF(-5, 0, 30, 20);
    }
    void proportionalAndFreeRules()
    {
        QFETCH(QString, element);
        QFETCH(QPointF, delta);
        QFETCH(double, scale);
        QFETCH(QRectF, expected);
        Json label = labelWith(element);
        ElementResizeSession session;
        session.expandStart(label, "a");
        QVERIFY(session.expandUpdate(label, "a", delta, standardGeometry(scale)));
        const QRectF box(num(label, "x"), num(label, "y"), num(label, "width"), num(label, "height"));
        QVERIFY2(
            near(box.topLeft(), expected.topLeft(), 1e-9) && near(box.width(), expected.width())
                && near(box.height(), expected.height()),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    }

    void tableCellsFollowTheBox()
    {
        Json label =
            labelWith(R"({"id":"a","type":"table","x":0,"y":0,"width":100,"height":50,"tableRows":2,"tableCols":3})");
        ElementResizeSession session;
        QVERIFY(session.expandUpdate(label, "a", {20, 10}, standardGeometry()));
        // The box grows to 120 × 60, shared out as 120 / 3 columns and 60 / 2 rows, so the cells
        // fill it exactly.
        QCOMPARE(num(label, "tableCellWidth"), 40.0);
        QCOMPARE(num(label, "tableCellHeight"), 30.0);
    }

    void qrCodeKeepsItsCentre()
    {
        Json label =
            labelWith(R"({"id":"a","type":"qrcode","x":10,"y":20,"width":100,"height":100,"qrCodeType":"qr_code"})");
        ElementResizeSession session;
        QVERIFY(session.expandUpdate(label, "a", {20, 20}, standardGeometry()));
        QCOMPARE(num(label, "width"), 120.0);
        QCOMPARE(num(label, "height"), 120.0);
        // Adding half of the new size to x and y gives the centre, which began at (10 + 50, 20 +
        // 50).
        QCOMPARE(num(label, "x") + 60, 60.0);
        QCOMPARE(num(label, "y") + 60, 70.0);
    }

    void textReflowsOnWidthOnly()
    {
        const FakeTextEngine engine;
        Json label = labelWith(
            R"({"id":"a","type":"text","x":0,"y":0,"width":60,"height":30,"content":"some words to wrap","fontSize":10})");
        ElementResizeSession session(engine);
        QVERIFY(session.expandUpdate(label, "a", {20, 35}, standardGeometry()));
        QCOMPARE(num(label, "width"), 80.0);
        // The 35 px of vertical movement is ignored: the height is what the wrapped text needs at
        // 80 px, measured with the engine the session was given so that both results agree.
        QCOMPARE(num(label, "height"), computeTextLikeRequiredOuterHeightForWidth(first(label), 80, true, engine));
        QCOMPARE(num(label, "x"), -10.0);
    }

    void scaleModeStepsAtMostEightPercent()
    {
        const FakeTextEngine engine;
        Json label = labelWith(
            R"({"id":"a","type":"text","scaleMode":true,"x":0,"y":0,"width":100,"height":50,"content":"ab","fontSize":10,"textScaleFactor":1})");
        ElementResizeSession session(engine);
        // The start records a baseline for scale-mode text, which is held until expandEnd drops
        // it.
        session.expandStart(label, "a");
        QVERIFY(session.hasScaleBaseline("a"));
        // Asks for +50 %: f = (50/100 + 25/50) / 2 + 1 = 1.5.
        QVERIFY(session.expandUpdate(label, "a", {50, 25}, standardGeometry()));
        // 1.5 is cut to 1.08 for this one update, so 100 × 50 becomes 108 × 54.
        QVERIFY(near(num(label, "width"), 108));
        QVERIFY(near(num(label, "height"), 54));
        QVERIFY(num(label, "textScaleFactor") <= 1.08 + 1e-12);
        QVERIFY(num(label, "textScaleFactor") > 1);
        // A second movement grows from the accumulated factor, again by at most 8 %.
        QVERIFY(session.expandUpdate(label, "a", {50, 25}, standardGeometry()));
        QVERIFY(near(num(label, "width"), 100 * 1.08 * 1.08));
        session.expandEnd("a");
        QVERIFY(!session.hasScaleBaseline("a"));
    }

    void scaleModeStopsAtItsSmallest()
    {
        const FakeTextEngine engine;
        Json label = labelWith(
            R"({"id":"a","type":"text","scaleMode":true,"x":0,"y":0,"width":8,"height":8,"content":"a","fontSize":10,"textScaleFactor":0.02})");
        ElementResizeSession session(engine);
        session.expandStart(label, "a");
        const Json before = label;
        // The movement asks for f = 1 - 5 / 8 = 0.375, but the element is already at its smallest.
        // The update returns false and leaves box and factor alone.
        QVERIFY(!session.expandUpdate(label, "a", {-5, -5}, standardGeometry()));
        QCOMPARE(label, before);
    }

    void lockedAndMissingElementsStay()
    {
        Json label = labelWith(R"({"id":"a","type":"shape","locked":true,"x":0,"y":0,"width":20,"height":20})");
        const Json before = label;
        ElementResizeSession session;
        session.expandStart(label, "a");
        // A locked element and an unknown id are both refused with false rather than an exception.
        QVERIFY(!session.expandUpdate(label, "a", {10, 10}, standardGeometry()));
        QVERIFY(!session.expandUpdate(label, "b", {10, 10}, standardGeometry()));
        QVERIFY(!rotateElementBy(label, "a", 30));
        QCOMPARE(label, before);
    }

    void wrongKindChangesNothing()
    {
        Json label = labelWith(R"({"id":"a","type":"table","x":0,"y":0,"width":20,"height":20,"tableRows":"two"})");
        const Json before = label;
        ElementResizeSession session;
        // The exception has to leave the label as it was: a width written before the row count is
        // read would show up in the comparison below.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, session.expandUpdate(label, "a", {10, 10}, standardGeometry()));
        QCOMPARE(label, before);
    }

    // Through the canvas's resize handle: a damaged element never ends the program nor is left half written.
    void damagedElementsSurviveTheResizeHandle_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("unchanged");
        // What the canvas says of the damage while it draws, selects and resizes.
        QTest::addColumn<QStringList>("warnings");
        // A negative width is still a number, so this row may be rewritten and is held to finite
        // results instead of an unchanged element.
        QTest::newRow("scale-mode text with a negative width")
            << R"({"id":"a","type":"text","scaleMode":true,"x":10.0,"y":10.0,"width":-50.0,"height":24.0,"textScaleFactor":1.0})"
            << false << QStringList();
        QTest::newRow("qr code content as a number")
            << R"({"id":"a","type":"qrcode","content":5,"x":10.0,"y":10.0,"width":120.0,"height":120.0})" << true
            << QStringList{R"([LabelElementPaint] skipped element: label key "content" is not a text)",
                           R"([LabelPreviewWidget] handle gesture: label key "content" is not a text)"};
        QTest::newRow("text font size as text")
            << R"({"id":"a","type":"text","fontSize":"big","x":10.0,"y":10.0,"width":80.0,"height":24.0})" << true
            << QStringList{R"([LabelElementPaint] skipped element: label key "fontSize" is not a number)",
                           R"([LabelPreviewWidget] selection not taken: label key "fontSize" is not a number)",
                           R"([LabelPreviewWidget] handle gesture: label key "fontSize" is not a number)"};
    }
    void damagedElementsSurviveTheResizeHandle()
    {
        QFETCH(QString, element);
        QFETCH(bool, unchanged);
        QFETCH(QStringList, warnings);
        // Expected warnings have to be registered before the harness exists, as messages may come
        // while it is set up. Qt Test also fails the test if a registered one does not arrive.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        CanvasHarness harness(labelWith(element));
        harness.selectedIds.set({QStringLiteral("a")});
        const Json before = harness.element(0);
        const SelectionHandlesCallbacks &handles = harness.canvas->handlesCallbacks();
        handles.onExpandStart(QStringLiteral("a"));
        handles.onExpandUpdate(QStringLiteral("a"), QPointF(12, 6));
        handles.onExpandEnd(QStringLiteral("a"));
        const Json &after = harness.element(0);
        if (unchanged)
            QCOMPARE(after, before);
        for (const char *key : {"x", "y", "width", "height"})
            QVERIFY2(after[key].is_number() && std::isfinite(after[key].get<double>()), key);
        QVERIFY(!after.contains("textScaleFactor") || std::isfinite(after["textScaleFactor"].get<double>()));
    }

    void rotationIsNotReduced()
    {
        Json label = labelWith(R"({"id":"a","type":"shape"})");
        QVERIFY(rotateElementBy(label, "a", 200));
        // A missing rotation counts as 0, and 200 + 200 stays 400 instead of becoming 40, so turns
        // add up.
        QVERIFY(rotateElementBy(label, "a", 200));
        QCOMPARE(num(label, "rotation"), 400.0);
        QVERIFY(first(label)["rotation"].is_number_float());
    }

    void fullTurnInSmallStepsAddsThreeSixty()
    {
        Json label = labelWith(R"({"id":"a","type":"shape","rotation":10})");
        const QPointF centre(300, 200);
        RotateHandleTracker tracker;
        // Starts straight left of the centre, where atan2 wraps, and goes once round clockwise.
        const auto onCircle = [&](double degrees) {
            // With y pointing down, growing angles run clockwise on screen; the added 180 puts the
            // start left of the centre.
            const double a = qDegreesToRadians(180 + degrees);
            return centre + QPointF(std::cos(a), std::sin(a)) * 50;
        };
        tracker.start(onCircle(0), centre);
        double largestStep = 0;
        for (int step = 1; step <= 72; ++step) {
            // The first step goes from 180° to 185°, which atan2 reports as -175°. The raw
            // difference of -355 has to come out as 5, otherwise the sum and the largest step
            // would both be wrong.
            const std::optional<double> degrees = tracker.move(onCircle(step * 5.0), centre);
            QVERIFY(degrees);
            largestStep = std::max(largestStep, std::abs(*degrees));
            rotateElementBy(label, "a", *degrees);
        }
        QVERIFY(near(num(label, "rotation"), 370, 1e-9));
        QVERIFY(largestStep < 5 + 1e-9);
    }

    void deadZoneKeepsTheLastAngle()
    {
        const QPointF centre(100, 100);
        RotateHandleTracker tracker;
        tracker.start(centre + QPointF(10, 0), centre);
        // Both points lie within 2 px of the centre, (1.4, 1.4) being 1.98 away, where a tiny
        // movement would swing the angle wildly. move returns no value there and keeps the earlier
        // angle.
        QVERIFY(!tracker.move(centre + QPointF(1.9, 0), centre));
        QVERIFY(!tracker.move(centre + QPointF(1.4, 1.4), centre));
        // Measured from the angle taken before the pointer entered the dead zone.
        const std::optional<double> degrees = tracker.move(centre + QPointF(0, 10), centre);
        QVERIFY(degrees);
        QVERIFY(near(*degrees, 90, 1e-9));
    }
};

QEMBRA_TEST_MAIN(TestElementResize)
#include "test_element_resize.moc"
