/*
 * Checks the arithmetic that places a label in the canvas: the fit factor that sizes its box, the
 * mappings between box, inner and area coordinates, and the pan and zoom of the view. The expected
 * numbers rest on 15 px per millimetre at fit 1, a strip of 20 px taken off the view in both
 * directions and 100 px of margin. Qt Test runs a test once per row of the function with the same
 * name plus _data. Tests build their own label, geometry or view, so they can run in any order.
 */
#include "helper_canvas.h"

#include "canvas/canvas_view_geometry.h"

#include "support/test_main.h"

#include <QtTest>

class TestCanvasViewGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fit_data()
    {
        // Rows must stream their values in the order of these columns, and QFETCH must use the
        // same names and types.
        QTest::addColumn<double>("viewW");
        QTest::addColumn<double>("viewH");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<double>("fit");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<double>("topInset");
        QTest::newRow("small label is never enlarged")
            << 1000.0 << 700.0 << 40.0 << 30.0 << 1.0 << QSizeF(600, 450) << 0.0;
        // The area is 980 × 680 px, less 100 px of margin. A 100 × 150 mm label is 1500 × 2250 px,
        // so the height allows 580 / 2250 = 0.258 and the width 880 / 1500 = 0.587; the smaller
        // factor wins.
        QTest::newRow("tall label, height decides")
            << 1000.0 << 700.0 << 100.0 << 150.0 << 580.0 / 2250 << QSizeF(1500 * 580.0 / 2250, 580) << 0.0;
        QTest::newRow("wide label, width decides")
            << 1000.0 << 700.0 << 200.0 << 30.0 << 880.0 / 3000 << QSizeF(880, 450 * 880.0 / 3000) << 0.0;
        // Canvas area 90 px high: the margin leaves 1 px, so the box is 1 px high and 11 px too high.
        QTest::newRow("short view has a top inset")
            << 1000.0 << 110.0 << 40.0 << 30.0 << 1.0 / 450 << QSizeF(600.0 / 450, 1) << 11.0;
    }
    void fit()
    {
        QFETCH(double, viewW);
        QFETCH(double, viewH);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(double, fit);
        QFETCH(QSizeF, box);
        QFETCH(double, topInset);
        const CanvasFit computed = computeCanvasFit(viewW, viewH, widthMm, heightMm);
        QVERIFY2(near(computed.fitW, fit) && near(computed.fitH, fit), qPrintable(QString::number(computed.fitW)));
        QVERIFY(near(computed.labelDisplayW, box.width()) && near(computed.labelDisplayH, box.height()));
        QVERIFY2(near(computed.topInset, topInset), qPrintable(QString::number(computed.topInset)));
        QCOMPARE(computed.viewportW, viewW - 20);
    }

    void newLabelGetsComputedFitAndRecordsIt()
    {
        Json label = jsonFrom(R"({"width":100.0,"height":150.0,"elements":[]})");
        // A label without recorded fit keys asks for a fit; once writeLabelEditorFit has stored
        // one, it no longer does.
        QVERIFY(labelNeedsEditorFit(label));
        const CanvasFit fit = canvasFitForLabel(label, 1000, 700);
        QVERIFY(near(fit.fitW, 0.25778, 1e-5));
        writeLabelEditorFit(label, fit.fitW, fit.fitH);
        QVERIFY(!labelNeedsEditorFit(label));
        QCOMPARE(label["_editorFitScale"].get<double>(), fit.fitW);
        QCOMPARE(label["_editorFitScaleW"].get<double>(), fit.fitW);
        QCOMPARE(label["_editorFitScaleH"].get<double>(), fit.fitH);
    }

    void recordedFitSurvivesAnyViewSize_data()
    {
        QTest::addColumn<double>("viewW");
        QTest::addColumn<double>("viewH");
        QTest::newRow("the size it was laid out in") << 1000.0 << 700.0;
        QTest::newRow("a larger window") << 1900.0 << 1200.0;
        QTest::newRow("a small window") << 400.0 << 300.0;
    }
    void recordedFitSurvivesAnyViewSize()
    {
        QFETCH(double, viewW);
        QFETCH(double, viewH);
        // At 0.25 the 1500 × 2250 px label is 375 × 562.5 px. That is kept even in the 400 × 300
        // view, where a computed fit would be far smaller; viewportW still follows the view.
        const Json label = jsonFrom(R"({"width":100.0,"height":150.0,"_editorFitScale":0.25,
                                        "_editorFitScaleW":0.25,"_editorFitScaleH":0.25})");
        const CanvasFit fit = canvasFitForLabel(label, viewW, viewH);
        QCOMPARE(fit.fitW, 0.25);
        QCOMPARE(fit.fitH, 0.25);
        QCOMPARE(fit.labelDisplayW, 375.0);
        QCOMPARE(fit.labelDisplayH, 562.5);
        QCOMPARE(fit.viewportW, viewW - 20);
    }

    void fitOfNoUseIsComputedAgain_data()
    {
        QTest::addColumn<QString>("fitKeys");
        // 0.01 itself is rejected, so a usable recorded factor has to lie above it.
        QTest::newRow("at the floor") << R"("_editorFitScale":0.01)";
        QTest::newRow("zero") << R"("_editorFitScale":0)";
        // The axis keys alone do not count: without _editorFitScale the label is treated as not
        // yet fitted.
        QTest::newRow("only the axes") << R"("_editorFitScaleW":0.5)";
    }
    void fitOfNoUseIsComputedAgain()
    {
        QFETCH(QString, fitKeys);
        const Json label = jsonFrom(QStringLiteral(R"({"width":100.0,"height":150.0,%1})").arg(fitKeys));
        QVERIFY(labelNeedsEditorFit(label));
        QVERIFY(near(canvasFitForLabel(label, 1000, 700).fitW, 580.0 / 2250));
    }

    void labelBoxInTheCanvasArea()
    {
        // The area centre is (490, 340) and the box is 600 × 450 px, so its corner lies at 490 -
        // 300 = 190 and 340 - 225 = 115.
        const CanvasViewGeometry geometry = standardGeometry();
        QVERIFY(near(geometry.boxToInner(QPointF(0, 0)), QPointF(190, 115)));
        QVERIFY(near(geometry.boxToInner(QPointF(600, 450)), QPointF(790, 565)));
        QVERIFY(near(geometry.boxToArea().map(QPointF(600, 450)), QPointF(790, 565)));
    }

    void offsetsAndPanAreNotZoomed()
    {
        CanvasViewGeometry geometry = standardGeometry(2);
        geometry.hOffsetMm = 2;
        geometry.view.panX = 10;
        geometry.view.panY = -5;
        // The box centre (300, 225) stays at the area centre, shifted by the pan and 30 px of offset.
        QVERIFY(near(geometry.boxToInner(QPointF(300, 225)), QPointF(490 + 40, 340 - 5)));
        // Zoom 2 doubles the half box from 300 × 225 to 600 × 450 px, while the sideways shift
        // stays 10 px of pan plus 2 mm × 15 px = 40 px.
        QVERIFY(near(geometry.boxToInner(QPointF(0, 0)), QPointF(490 + 40 - 600, 340 - 5 - 450)));
        QVERIFY(near(geometry.boxToInner().map(QPointF(0, 0)), QPointF(490 + 40 - 600, 340 - 5 - 450)));
    }

    void quarterTurnMappings_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QPointF>("innerOfTopLeftCorner");
        QTest::addColumn<QPointF>("areaOfBoxOrigin");
        QTest::addColumn<QPointF>("innerDeltaOfRightward");
        // The area point (0, 0) is 490 left of and 340 above the centre.
        QTest::newRow("none") << 0 << QPointF(0, 0) << QPointF(190, 115) << QPointF(10, 0);
        // Relative to the centre the area corner is (-490, -340). Undoing one clockwise turn maps
        // (x, y) to (y, -x), giving (-340, 490) and so the inner point (490 - 340, 340 + 490) =
        // (150, 830).
        QTest::newRow("one") << 1 << QPointF(150, 830) << QPointF(715, 40) << QPointF(0, -10);
        QTest::newRow("two") << 2 << QPointF(980, 680) << QPointF(790, 565) << QPointF(-10, 0);
        QTest::newRow("three") << 3 << QPointF(830, -150) << QPointF(265, 640) << QPointF(0, 10);
    }
    void quarterTurnMappings()
    {
        QFETCH(int, turns);
        QFETCH(QPointF, innerOfTopLeftCorner);
        QFETCH(QPointF, areaOfBoxOrigin);
        QFETCH(QPointF, innerDeltaOfRightward);
        const CanvasViewGeometry geometry = standardGeometry(1, turns);
        QVERIFY2(near(geometry.toInnerViewCoords(QPointF(0, 0)), innerOfTopLeftCorner),
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(geometry.toInnerViewCoords({}).x())
                                .arg(geometry.toInnerViewCoords({}).y())));
        QVERIFY(near(geometry.innerToArea(geometry.boxToInner(QPointF(0, 0))), areaOfBoxOrigin));
        QVERIFY(near(geometry.boxToArea().map(QPointF(0, 0)), areaOfBoxOrigin));
        // A delta is turned but not shifted by the centre: with one turn, dragging right by 10 px
        // moves up by 10 px in the content.
        QVERIFY(near(geometry.mapViewportDeltaToContent(QPointF(10, 0)), innerDeltaOfRightward));
        QVERIFY(near(geometry.innerToArea(geometry.toInnerViewCoords(QPointF(33, 71))), QPointF(33, 71)));
    }

    void screenAngleTakesTheViewTurnOff()
    {
        // One view turn is 90°, so 30 - 90 = -60; the result is not brought into 0..360.
        QCOMPARE(standardGeometry(1, 1).screenAngle(30), -60.0);
        QCOMPARE(standardGeometry(1, 0).screenAngle(30), 30.0);
    }

    void zoomKeepsTheCentreAndScalesThePan()
    {
        LabelCanvasState view;
        view.panX = 40;
        view.panY = -30;
        // The pan grows with the ratio of new to old zoom, 2 / 1, so that the content at the
        // centre of the view stays there. The millimetre values divide by 15 × 0.5 = 7.5 px and
        // leave the zoom out.
        const LabelCanvasState zoomed = zoomedView(view, 2, 0.5, 0.5);
        QCOMPARE(zoomed.scale, 2.0);
        QCOMPARE(zoomed.panX, 80.0);
        QCOMPARE(zoomed.panY, -60.0);
        QCOMPARE(zoomed.panX_mm, 80.0 / 7.5);
        QCOMPARE(zoomed.panY_mm, -60.0 / 7.5);
        QCOMPARE(zoomedView(view, 50, 1, 1).scale, 30.0);
        QCOMPARE(zoomedView(view, 0.01, 1, 1).scale, 0.1);
    }

    void panAddsPixelsAndMillimetres()
    {
        // The axes use their own fits: 15 / (15 × 0.5) = 2 mm across and -30 / 15 = -2 mm down.
        const LabelCanvasState panned = pannedView(LabelCanvasState{}, QPointF(15, -30), 0.5, 1);
        QCOMPARE(panned.panX, 15.0);
        QCOMPARE(panned.panY, -30.0);
        QCOMPARE(panned.panX_mm, 2.0);
        QCOMPARE(panned.panY_mm, -2.0);
        QCOMPARE(panned.scale, 1.0);
    }

    void storedView_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("panX");
        QTest::newRow("absent") << "{}" << 1.0 << 0.0;
        QTest::newRow("stored") << R"({"scale":2.5,"panX":40})" << 2.5 << 40.0;
        QTest::newRow("zero zoom counts as 100 %") << R"({"scale":0})" << 1.0 << 0.0;
        QTest::newRow("beyond the range") << R"({"scale":90})" << 30.0 << 0.0;
    }
    void storedView()
    {
        QFETCH(QString, label);
        QFETCH(double, scale);
        QFETCH(double, panX);
        const LabelCanvasState view = readLabelCanvasState(jsonFrom(label));
        QCOMPARE(view.scale, scale);
        QCOMPARE(view.panX, panX);
    }

    void viewsDifferOnAnyNumber()
    {
        LabelCanvasState a;
        LabelCanvasState b;
        QVERIFY(!canvasViewsDiffer(a, b));
        b.panY_mm = 0.001;
        QVERIFY(canvasViewsDiffer(a, b));
        // NaN is unequal even to itself, so a view holding one differs from its own copy.
        a.scale = std::nan("");
        b = a;
        QVERIFY(canvasViewsDiffer(a, b));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestCanvasViewGeometry)
#include "test_canvas_view_geometry.moc"
