/*
 * Checks that resizing an element scales its fonts, spacing and line widths by one factor, the
 * square root of width ratio times height ratio. Elements are parsed from JSON, changed in place
 * and compared with the expected JSON as encoded text. Which keys are scaled depends on the
 * element type, and a fake text engine supplies measurements that do not depend on installed
 * fonts.
 */
#include "model/fake_text_engine.h"
#include "model/label_content_scaling.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

#include <cmath>

class TestLabelContentScaling : public QObject {
    Q_OBJECT

    static Json element(const QString &json) { return decodeLabelJson(json.toStdString()); }

private Q_SLOTS:
    void scalesContentByTheGeometricMean_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("widthRatio");
        QTest::addColumn<double>("heightRatio");
        QTest::addColumn<QString>("expected");
        const double root2 = std::sqrt(2.0);
        // The factor is √(2 × 1). Seventeen significant digits are enough to carry a double
        // through text without loss, which the comparison of encoded values needs.
        QTest::newRow("width doubled") << R"({"type":"text","fontSize":48.0,"lineSpacing":2.0,"letterSpacing":1.0})"
                                       << 2.0 << 1.0
                                       << QString(
                                              R"({"type":"text","fontSize":%1,"lineSpacing":%2,"letterSpacing":%3})")
                                              .arg(48 * root2, 0, 'g', 17)
                                              .arg(2 * root2, 0, 'g', 17)
                                              .arg(root2, 0, 'g', 17);
        // Missing keys are scaled from their defaults and then written: font size 14 becomes 7 and
        // line spacing 2 becomes 1.
        QTest::newRow("both halved, defaults written")
            << R"({"type":"rect"})" << 0.5 << 0.5
            << R"({"type":"rect","fontSize":7.0,"lineSpacing":1.0,"letterSpacing":0.0})";
        // Codes have a default caption size of 9, and √(4 × 1) = 2 doubles it. No spacing keys are
        // added.
        QTest::newRow("code caption") << R"({"type":"barcode"})" << 4.0 << 1.0
                                      << R"({"type":"barcode","fontSize":18.0})";
        QTest::newRow("2-D caption") << R"({"type":"qrcode","fontSize":10})" << 0.5 << 0.5
                                     << R"({"type":"qrcode","fontSize":5.0})";
        // The default stroke of 2 is scaled and written, but a missing corner radius stays
        // missing.
        QTest::newRow("shape without radius")
            << R"({"type":"shape"})" << 2.0 << 2.0 << R"({"type":"shape","strokeWidth":4.0})";
        QTest::newRow("shape with radius") << R"({"type":"shape","strokeWidth":3,"cornerRadius":4})" << 2.0 << 2.0
                                           << R"({"type":"shape","strokeWidth":6.0,"cornerRadius":8.0})";
        // The factor is 2 for the border and the text, while tableCellWidth stays 10 because cell
        // sizes are not content.
        QTest::newRow("table border and text")
            << R"({"type":"table","tableBorderWidth":3,"tableCellWidth":10})" << 4.0 << 1.0
            << R"({"type":"table","tableBorderWidth":6.0,"tableCellWidth":10,"fontSize":28.0,"lineSpacing":4.0,"letterSpacing":0.0})";
        QTest::newRow("image unchanged") << R"({"type":"image","width":10})" << 3.0 << 3.0
                                         << R"({"type":"image","width":10})";
        QTest::newRow("unknown type unchanged") << R"({"fontSize":10})" << 3.0 << 3.0 << R"({"fontSize":10})";
        // Without a real change of size the element is left as it is: the integer 10 is not
        // rewritten and no defaults are added.
        QTest::newRow("same size") << R"({"type":"text","fontSize":10})" << 1.0 << 1.0
                                   << R"({"type":"text","fontSize":10})";
        QTest::newRow("within 1e-9 of 1")
            << R"({"type":"text","fontSize":10})" << 1.0 + 1e-10 << 1.0 << R"({"type":"text","fontSize":10})";
        // A zero or infinite ratio gives no usable factor, so the element is left alone instead of
        // getting a font size of 0 or infinity.
        QTest::newRow("ratio 0") << R"({"type":"text","fontSize":10})" << 0.0 << 2.0
                                 << R"({"type":"text","fontSize":10})";
        QTest::newRow("ratio from a box of size 0")
            << R"({"type":"text","fontSize":10})" << qInf() << 1.0 << R"({"type":"text","fontSize":10})";
    }
    void scalesContentByTheGeometricMean()
    {
        QFETCH(QString, json);
        QFETCH(double, widthRatio);
        QFETCH(double, heightRatio);
        QFETCH(QString, expected);
        Json scaled = element(json);
        scaleElementContentWhenToolbarWOrHResized(scaled, widthRatio, heightRatio, FakeTextEngine());
        QCOMPARE(encodeLabelJson(scaled), encodeLabelJson(element(expected)));
    }

    void serialNumberIsMeasuredAfterScaling()
    {
        // 48 px text doubled to 96: "123456" is 6 × 48 + 6 wide, 96 + 4 + 6 high.
        Json serial = element(R"({"type":"serial_number","fontSize":48.0,"width":10.0,"height":10.0})");
        // The measured size, 294 × 106, replaces the stored 10 × 10. Measuring before the font is
        // doubled would give a box too small for the text.
        scaleElementContentWhenToolbarWOrHResized(serial, 4.0, 1.0, FakeTextEngine());
        QCOMPARE(serial["fontSize"].get<double>(), 96.0);
        QCOMPARE(serial["width"].get<double>(), 6 * 48.0 + 6);
        QCOMPARE(serial["height"].get<double>(), 96.0 + 4 + 6);
    }

    void wrongKindLeavesTheTableUnchanged()
    {
        Json table = element(R"({"type":"table","tableBorderWidth":3,"fontSize":"large"})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 scaleElementContentWhenToolbarWOrHResized(table, 2, 2, FakeTextEngine()));
        // The border could have been scaled to 6, but the unreadable font size must stop the call
        // before anything is written, so a failure leaves no half-scaled table.
        QCOMPARE(table["tableBorderWidth"].get<int>(), 3);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelContentScaling)
#include "test_label_content_scaling.moc"
