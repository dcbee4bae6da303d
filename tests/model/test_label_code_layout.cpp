/*
 * Checks how the box of a code element is split between the symbol and an optional caption band
 * above or below it. Each row gives a box, a caption position and a font size, with both expected
 * rectangles.
 */
#include "model/code_element_layout.h"

#include "support/test_main.h"

#include <QtTest>

class TestLabelCodeLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesSymbolAndCaption_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QString>("textPosition");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<QRectF>("symbolArea");
        QTest::addColumn<QRectF>("captionBand"); // empty: no caption

        // A margin of 3 on each side leaves 234 × 74. The caption takes the font size plus 5, so 9
        // gives 14 and leaves 60 for the symbol; 20 gives 25 and leaves 49.
        QTest::newRow("below") << QSizeF(240, 80) << "below" << 9.0 << QRectF(3, 3, 234, 60) << QRectF(3, 63, 234, 14);
        QTest::newRow("above") << QSizeF(240, 80) << "above" << 20.0 << QRectF(3, 28, 234, 49) << QRectF(3, 3, 234, 25);
        QTest::newRow("none") << QSizeF(240, 80) << "none" << 9.0 << QRectF(3, 3, 234, 74) << QRectF();
        QTest::newRow("unknown position is below")
            << QSizeF(240, 80) << "left" << 9.0 << QRectF(3, 3, 234, 60) << QRectF(3, 63, 234, 14);
        // Inside the margins 14 pixels remain, just what the caption needs. The symbol would get
        // none, so the caption gives way.
        QTest::newRow("height 20 drops the caption")
            << QSizeF(100, 20) << "below" << 9.0 << QRectF(3, 3, 94, 14) << QRectF();
        QTest::newRow("height 21 keeps a one pixel symbol")
            << QSizeF(100, 21) << "below" << 9.0 << QRectF(3, 3, 94, 1) << QRectF(3, 4, 94, 14);
        QTest::newRow("height 21 above") << QSizeF(100, 21) << "above" << 9.0 << QRectF(3, 17, 94, 1)
                                         << QRectF(3, 3, 94, 14);
        QTest::newRow("wide 2-D code without caption")
            << QSizeF(200, 120) << "none" << 9.0 << QRectF(3, 3, 194, 114) << QRectF();
    }

    void placesSymbolAndCaption()
    {
        QFETCH(QSizeF, box);
        QFETCH(QString, textPosition);
        QFETCH(double, fontSize);
        QFETCH(QRectF, captionBand);
        const LabelCodeLayout layout = labelCodeLayout(box, textPosition, fontSize);
        QTEST(layout.symbolArea, "symbolArea");
        // An absent band compares as an empty rectangle, which is how the rows state it.
        QCOMPARE(layout.captionBand.value_or(QRectF()), captionBand);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelCodeLayout)
#include "test_label_code_layout.moc"
