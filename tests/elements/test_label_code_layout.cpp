/*
 * Checks how a code element's box is divided between the symbol and its caption. Each row gives
 * the element as JSON and the height used when it has none, and the two resulting rectangles are
 * compared exactly. Nothing is painted, so no GUI application is needed.
 */
#include "elements/label_code_layout.h"
#include "model/map_readers.h"

#include <QtTest>

class TestLabelCodeLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesSymbolAndCaption_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("defaultHeight");
        QTest::addColumn<QRectF>("symbolArea");
        QTest::addColumn<QRectF>("captionBand"); // empty: no caption

        // A margin of 3 on all sides leaves 234 × 74. The caption takes 14 of the height, the
        // symbol gets the remaining 60, and the caption starts at 3 + 60 = 63.
        QTest::newRow("caption below by default")
            << R"({"width": 240, "height": 80})" << 40.0 << QRectF(3, 3, 234, 60) << QRectF(3, 63, 234, 14);
        // Font size 20 makes the band 25 high; the symbol moves down to 3 + 25 = 28 and keeps 74 -
        // 25 = 49.
        QTest::newRow("above") << R"({"width": 240, "height": 80, "textPosition": "above", "fontSize": 20})" << 40.0
                               << QRectF(3, 28, 234, 49) << QRectF(3, 3, 234, 25);
        QTest::newRow("none") << R"({"width": 240, "height": 80, "textPosition": "none"})" << 40.0
                              << QRectF(3, 3, 234, 74) << QRectF();
        QTest::newRow("unknown position is below") << R"({"width": 240, "height": 80, "textPosition": "left"})"
                                                   << 40.0 << QRectF(3, 3, 234, 60) << QRectF(3, 63, 234, 14);
        // Inside the margins 14 is left, which the caption would use up, so it gives way to the
        // symbol. One pixel more, in the next row, is enough to keep both.
        QTest::newRow("height 20 drops the caption")
            << R"({"width": 100, "height": 20, "fontSize": 9})" << 40.0 << QRectF(3, 3, 94, 14) << QRectF();
        QTest::newRow("height 21 keeps a one pixel symbol")
            << R"({"width": 100, "height": 21, "fontSize": 9})" << 40.0 << QRectF(3, 3, 94, 1) << QRectF(3, 4, 94, 14);
        // Without a size the width is 120 and the height is the default passed in: 40 - 6 - 14 =
        // 20 for the symbol here, 100 with the default of 120.
        QTest::newRow("barcode defaults") << R"({})" << 40.0 << QRectF(3, 3, 114, 20) << QRectF(3, 23, 114, 14);
        QTest::newRow("2-D code defaults") << R"({})" << 120.0 << QRectF(3, 3, 114, 100) << QRectF(3, 103, 114, 14);
        QTest::newRow("wide 2-D code without caption")
            << R"({"width": 200, "height": 120, "textPosition": "none"})" << 120.0 << QRectF(3, 3, 194, 114)
            << QRectF();
    }

    void placesSymbolAndCaption()
    {
        QFETCH(QString, element);
        QFETCH(double, defaultHeight);
        QFETCH(QRectF, captionBand);
        const LabelCodeLayout layout = labelCodeLayout(decodeLabelJson(element.toStdString()), defaultHeight);
        QTEST(layout.symbolArea, "symbolArea");
        // A missing caption is compared as an empty rectangle, which is how the rows write it.
        QCOMPARE(layout.captionBand.value_or(QRectF()), captionBand);
    }

    void wrongKindIsAnError()
    {
        // An unknown word falls back to "below", but a value that is not text throws.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 labelCodeLayout(decodeLabelJson(R"({"textPosition": 3})"), 40));
    }
};

QTEST_GUILESS_MAIN(TestLabelCodeLayout)
#include "test_label_code_layout.moc"
