/*
 * Checks where the canvas rulers put their ticks, their zero and the band that marks the measured
 * extent. The RulerScale tests start from one standard set of inputs, change the few fields they
 * are about and compare the result with pixel positions worked out by hand. Those positions rest
 * on 15 px per millimetre at fit 1 and scale 1, with the label centred in the ruler area. The
 * tests share no state, so their order does not matter.
 */
#include "helper_canvas.h"

#include "canvas/ruler_scale.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// A 40 × 30 mm label at fit 1 in a 1000 × 700 canvas view, measuring the whole label.
RulerInputs standardInputs(double scale = 1)
{
    // At scale 1 the label is 600 × 450 px, so centring leaves (980 - 600) / 2 = 190 px on the
    // left and (680 - 450) / 2 = 115 px at the top. Most expected numbers below build on these two
    // margins.
    RulerInputs inputs;
    inputs.view.scale = scale;
    inputs.areaW = 980;
    inputs.areaH = 680;
    inputs.extent = {0, 0, 40, 30};
    return inputs;
}

QList<double> majorPositions(const RulerLayout &layout)
{
    QList<double> positions;
    for (const RulerTick &tick : layout.majorTicks)
        positions << tick.position;
    return positions;
}

double positionOfValue(const RulerLayout &layout, double value)
{
    for (const RulerTick &tick : layout.majorTicks)
        if (near(tick.value, value))
            return tick.position;
    // NaN stands for "no such major tick", since 0 or a negative number could be mistaken for a
    // position.
    return std::nan("");
}

} // namespace

class TestRulerScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainInterval_data()
    {
        QTest::addColumn<double>("pixelsPerMm");
        QTest::addColumn<double>("interval");
        QTest::newRow("fit 1 at 100 %") << 15.0 << 10.0;
        // At 5.985 px per millimetre a 10 mm step covers 59.85 px and is passed over for 20 mm,
        // while the 0.02 row accepts 200 mm at 60 px. A change to the spacing limit has to keep
        // both rows true.
        QTest::newRow("just below 0.4") << 15 * 0.399 << 20.0;
        QTest::newRow("10 %") << 1.5 << 50.0;
        QTest::newRow("0.02") << 0.3 << 200.0;
        // Even 5000 mm covers just 5 px here, so the largest interval serves as the fallback.
        QTest::newRow("nothing is long enough") << 0.001 << 5000.0;
    }
    void mainInterval()
    {
        QFETCH(double, pixelsPerMm);
        QFETCH(double, interval);
        QCOMPARE(computeMainInterval(pixelsPerMm), interval);
    }

    void standardLabel()
    {
        const RulerLayout horizontal = RulerScale(standardInputs(), RulerOrientation::horizontal).layout();
        QVERIFY(near(positionOfValue(horizontal, 0), 190));
        const QList<double> majors = majorPositions(horizontal);
        // Guards the loop below, which would pass without checking anything on a list of fewer
        // than two ticks.
        QVERIFY(majors.size() > 3);
        for (qsizetype i = 1; i < majors.size(); ++i)
            QVERIFY(near(majors[i] - majors[i - 1], 150));
        QVERIFY(horizontal.band);
        QVERIFY(near(horizontal.band->first, 190) && near(horizontal.band->second, 790));
        // Nine minor ticks between majors, every 15 px.
        QVERIFY(std::any_of(horizontal.minorTicks.begin(), horizontal.minorTicks.end(),
                            [](double p) { return near(p, 205); }));
        QVERIFY(std::none_of(horizontal.minorTicks.begin(), horizontal.minorTicks.end(),
                             [](double p) { return near(p, 190); }));

        const RulerLayout vertical = RulerScale(standardInputs(), RulerOrientation::vertical).layout();
        QVERIFY(near(positionOfValue(vertical, 0), 115));
        QVERIFY(near(vertical.band->first, 115) && near(vertical.band->second, 565));
        // Left of the origin the values are negative; above the visible stretch nothing is drawn.
        QVERIFY(near(positionOfValue(horizontal, -10), 40));
        // The tick for -10 mm would fall at 115 - 150 = -35 px, outside the area.
        QVERIFY(std::isnan(positionOfValue(vertical, -10)));
    }

    void tenPercent()
    {
        const RulerScale scale(standardInputs(0.1), RulerOrientation::horizontal);
        QVERIFY(near(scale.slope(), 1.5));
        const RulerLayout layout = scale.layout();
        // The interval at 1.5 px per millimetre is 50 mm, so 0 and 50 are neighbouring major
        // ticks, 75 px apart.
        QVERIFY(near(positionOfValue(layout, 50) - positionOfValue(layout, 0), 75));
    }

    void selectedElementIsTheExtent()
    {
        const Json label = jsonFrom(R"({"elements":[{"id":"a","x":150.0,"y":75.0,"width":300.0,"height":150.0},
                                                      {"id":"b","x":0.0,"y":0.0}]})");
        // At fit 0.5 a millimetre takes 7.5 element pixels: 150 / 7.5 = 20, 75 / 7.5 = 10, 300 /
        // 7.5 = 40 and 150 / 7.5 = 20. Two selected ids, or one that names no element, fall back
        // to the whole 80 × 60 mm label.
        const RulerExtent extent = rulerExtentInCanvasMm(label, {QStringLiteral("a")}, 0.5, 0.5, 80, 60);
        QCOMPARE(extent, (RulerExtent{20, 10, 40, 20}));
        QCOMPARE(rulerExtentInCanvasMm(label, {QStringLiteral("a"), QStringLiteral("b")}, 0.5, 0.5, 80, 60),
                 (RulerExtent{0, 0, 80, 60}));
        QCOMPARE(rulerExtentInCanvasMm(label, {QStringLiteral("gone")}, 0.5, 0.5, 80, 60), (RulerExtent{0, 0, 80, 60}));

        // An 80 × 60 mm label at fit 0.5 is 600 × 450 px: the element's box lies at 340..640 × 190..340.
        RulerInputs inputs = standardInputs();
        inputs.labelWidthMm = 80;
        inputs.labelHeightMm = 60;
        inputs.fitW = inputs.fitH = 0.5;
        inputs.extent = extent;
        const RulerLayout horizontal = RulerScale(inputs, RulerOrientation::horizontal).layout();
        // Zero sits at the start of the extent, not of the label: 190 px of margin plus 20 mm ×
        // 7.5 px.
        QVERIFY(near(positionOfValue(horizontal, 0), 190 + 150));
        QVERIFY(near(horizontal.band->first, 340) && near(horizontal.band->second, 640));
        const RulerLayout vertical = RulerScale(inputs, RulerOrientation::vertical).layout();
        QVERIFY(near(vertical.band->first, 190) && near(vertical.band->second, 340));
    }

    void quarterTurnCountsTheHeightFromRightToLeft()
    {
        RulerInputs inputs = standardInputs();
        // One quarter turn makes the label 450 px wide and 600 px high on screen, so the top ruler
        // measures its height and the side ruler its width, from 340 - 300 = 40 to 640.
        inputs.quarterTurns = 1;
        const RulerScale horizontal(inputs, RulerOrientation::horizontal);
        QVERIFY(horizontal.slope() < 0);
        // The label's top-left corner turns to the canvas's top-right: 490 + 225 along the top ruler.
        QVERIFY(near(horizontal.positionOf(0), 715));
        QVERIFY(near(horizontal.positionOf(30), 265));
        const RulerScale vertical(inputs, RulerOrientation::vertical);
        QVERIFY(vertical.slope() > 0);
        QVERIFY(near(vertical.positionOf(0), 40));
        QVERIFY(near(vertical.positionOf(40), 640));
    }

    void offsetMovesTheZeroAtEveryZoom()
    {
        for (const double scale : {1.0, 2.0, 0.5}) {
            RulerInputs inputs = standardInputs(scale);
            const double before = RulerScale(inputs, RulerOrientation::horizontal).positionOf(0);
            inputs.hOffsetMm = 2;
            // The offset is 2 mm × 15 px = 30 px at all three zooms, so it must not be multiplied
            // by the view scale.
            QVERIFY(near(RulerScale(inputs, RulerOrientation::horizontal).positionOf(0) - before, 30));
        }
    }

    void extentOutOfSightHasNoBand()
    {
        RulerInputs inputs = standardInputs();
        inputs.view.panX = 5000;
        QVERIFY(!RulerScale(inputs, RulerOrientation::horizontal).layout().band);
        QVERIFY(RulerScale(inputs, RulerOrientation::vertical).layout().band);
    }

    void degenerateScaleDrawsNoFlood()
    {
        RulerInputs inputs = standardInputs();
        // A zero fit would give a zero slope and a division by zero when pixels are turned into
        // millimetres. With the slope held at 1e-9, 980 px still span about 1e12 mm, which even at
        // 5000 mm a step means some 200 million ticks, hence the check on the tick count.
        inputs.fitW = 0;
        const RulerScale scale(inputs, RulerOrientation::horizontal);
        QCOMPARE(scale.slope(), 1e-9);
        QVERIFY(scale.layout().majorTicks.size() < 10000);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestRulerScale)
#include "test_ruler_scale.moc"
