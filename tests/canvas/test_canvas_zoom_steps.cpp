/*
 * Checks the whole-percent arithmetic behind the zoom buttons and the wheel, and the colour of the
 * drawn percentage. Scales come in as factors, where 1 is 100 %, and step targets come out as
 * whole percents held between 10 and 3000. Buttons move by a fixed 10, while a WheelZoomStepper
 * remembers its notches and takes larger steps until it is reset.
 */
#include "canvas/canvas_zoom_controls.h"
#include "canvas/canvas_zoom_steps.h"
#include "model/label_fonts.h"

#include "support/test_main.h"

#include <QApplication>

#include <QtTest>

class TestCanvasZoomSteps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In the program's own font the percentage reaches its colour 0x333333, not a faint grey.
    void percentageIsDrawnInItsColour()
    {
        QFont font = QApplication::font();
        font.setFamilies(interfaceFontFamilies());
        QApplication::setFont(font);
        CanvasZoomControls controls({[] {}, [] {}, [] {}, [] {}});
        controls.setPercent(100);
        const QImage picture = controls.grab().toImage();
        const QRect box = controls.percentBox().toAlignedRect();
        // Antialiased edges are lighter than the stroke itself, so the darkest pixel in the box
        // stands for the text colour; the limit 0x40 leaves a little room above 0x33.
        int darkest = 255;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
        QVERIFY2(darkest <= 0x40, qPrintable(QString::number(darkest, 16)));
    }

    void percent_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("percent");
        QTest::newRow("100 %") << 1.0 << 100;
        QTest::newRow("half rounds up") << 1.235 << 124;
        QTest::newRow("below half rounds down") << 1.2349 << 123;
        QTest::newRow("10.4 % pinched") << 0.104 << 10;
    }
    void percent()
    {
        QFETCH(double, scale);
        QFETCH(int, percent);
        QCOMPARE(zoomPercent(scale), percent);
    }

    void buttonSteps_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("zoomIn");
        QTest::addColumn<int>("percent");
        QTest::newRow("123.4 % in") << 1.234 << true << 133;
        QTest::newRow("123.4 % out") << 1.234 << false << 113;
        QTest::newRow("2995 % in stops at 3000") << 29.95 << true << 3000;
        QTest::newRow("3000 % in stays") << 30.0 << true << 3000;
        QTest::newRow("10.4 % out sets 10") << 0.104 << false << 10;
        // 5 % is first raised to 10 and then stepped to 20; stepping first would give 15.
        QTest::newRow("pinched below the range") << 0.05 << true << 20;
    }
    void buttonSteps()
    {
        QFETCH(double, scale);
        QFETCH(bool, zoomIn);
        QFETCH(int, percent);
        QCOMPARE(steppedZoomPercent(scale, zoomIn), percent);
    }

    void wheelBurstGrowsItsSteps()
    {
        WheelZoomStepper stepper;
        double scale = 1;
        QList<int> reached;
        for (int notch = 0; notch < 3; ++notch) {
            const std::optional<int> target = stepper.notch(scale, -120);
            QVERIFY(target);
            reached << *target;
            // Feeding the target back in gives 100 + 5 + 10 + 15 = 130. After the reset the step
            // is 5 again, hence 135.
            scale = *target / 100.0;
        }
        QCOMPARE(reached, (QList<int>{105, 115, 130}));
        stepper.reset();
        QCOMPARE(stepper.notch(scale, -120), 135);
    }

    void sixteenNotchesReachTheLargestStep()
    {
        WheelZoomStepper stepper;
        QList<int> steps;
        for (int notch = 0; notch < 18; ++notch) {
            // The step is read before the notch that uses it. It grows by 5 per notch up to 80,
            // and a delta of -1 counts as a full notch.
            steps << stepper.nextStep();
            stepper.notch(1, -1);
        }
        QCOMPARE(steps.mid(0, 16), (QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80}));
        QCOMPARE(steps.mid(16), (QList<int>{80, 80}));
    }

    void wheelStopsAtTheLimits()
    {
        WheelZoomStepper stepper;
        QCOMPARE(stepper.notch(0.12, 120), 10);
        // At the limit no target is returned, so a caller can tell that nothing changes; 12 - 5 =
        // 7 above is still a change, to 10.
        QCOMPARE(stepper.notch(0.10, 120), std::nullopt);
        QCOMPARE(stepper.notch(30, -120), std::nullopt);
    }
};

QEMBRA_TEST_MAIN(TestCanvasZoomSteps)
#include "test_canvas_zoom_steps.moc"
