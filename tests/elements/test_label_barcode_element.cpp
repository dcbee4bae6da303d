/*
 * Paints barcode elements and judges them by the result: the symbol is read back with a decoder,
 * and the layout is checked by looking for ink in fixed rows and columns. The element map is built
 * from JSON, painted to an image by the shared helpers, and then measured. The pixel numbers rest
 * on a padding of 3 px on every side and on a caption band that takes its height away from the
 * bars, for example 25 px at font size 20. A change to either moves the rows and columns used
 * throughout.
 */
#include "elements/label_element_paint.h"
#include "support/code_reading.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QtTest>

namespace {

Json barcode(const char *keys)
{
    return elementMap("barcode", keys);
}

// Inked pixels in rows [top, bottom) of an image.
int inkInRows(const QImage &image, int top, int bottom)
{
    // The bottom row is not included: rows 52 to 77 means a copy of 25 rows, the last of them 76.
    return inkedPixelCount(image.copy(0, top, image.width(), bottom - top));
}

} // namespace

class TestLabelBarcodeElement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a type name, the raw content, the text the decoder must return and the format
    // it must recognise.
    void encodesTheNormalisedData_data()
    {
        QTest::addColumn<QString>("barcodeType");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("format");

        // Without the hyphens there are 14 digits. The last 12 are 590123412345, their weighted
        // sum is 83, and the check digit 7 brings it to 90.
        QTest::newRow("ean13 keeps the last 12 digits and adds the check digit") << "ean13"
                                                                                 << "99-5901234-12345"
                                                                                 << "5901234123457"
                                                                                 << "EAN-13";
        // The last 7 digits, 3456789, have a weighted sum of 90, so the check digit is 0.
        QTest::newRow("ean8 keeps the last 7 digits") << "ean8"
                                                      << "123456789"
                                                      << "34567890"
                                                      << "EAN-8";
        // The letters are dropped and "12" is filled up to 0000012. The weighted sum is 1 + 2 * 3
        // = 7, which gives the check digit 3.
        QTest::newRow("ean8 pads with zeros") << "ean8"
                                              << "ab12"
                                              << "00000123"
                                              << "EAN-8";
        QTest::newRow("upca of nothing is zeros") << "upca"
                                                  << ""
                                                  << "000000000000"
                                                  << "UPC-A";
        // The zero goes in front, because ITF encodes digits in pairs.
        QTest::newRow("itf pads to an even count") << "itf"
                                                   << "12345"
                                                   << "012345"
                                                   << "ITF";
        QTest::newRow("code128 keeps blanks and hyphen") << "code128"
                                                         << " AB-12 "
                                                         << " AB-12 "
                                                         << "Code128";
        QTest::newRow("code39") << "code39"
                                << "CODE-39"
                                << "CODE-39"
                                << "Code39";
        // Type names are matched by exact case. "EAN13" is therefore an unknown name, and its
        // content is neither stripped of letters nor padded.
        QTest::newRow("upper-case name is code128 with the raw content") << "EAN13"
                                                                         << "ab12"
                                                                         << "ab12"
                                                                         << "Code128";
        QTest::newRow("unknown name is code128") << "codabar"
                                                 << "A1"
                                                 << "A1"
                                                 << "Code128";
    }

    void encodesTheNormalisedData()
    {
        QFETCH(QString, barcodeType);
        QFETCH(QString, content);
        Json element = barcode(R"({"width": 300.0, "height": 100.0})");
        element["barcodeType"] = barcodeType.toStdString();
        element["content"] = content.toStdString();
        const ReadSymbol read = readSymbol(paintedForReading(element));
        // QTEST fetches the expected column by its name, which is why these two columns have no
        // QFETCH above.
        QTEST(read.text, "read");
        QTEST(read.format, "format");
    }

    void captionShowsEveryEncodedDigit_data()
    {
        QTest::addColumn<QString>("barcodeType");
        QTest::addColumn<QString>("content");
        QTest::newRow("ean13") << "ean13" << "590123412345";
        QTest::newRow("ean13 of more digits") << "ean13" << "99-5901234-12345";
        // The weighted sum is 1 + 3 * 3 = 10, so the check digit is 0; the caption must show it
        // like any other digit.
        QTest::newRow("ean13 check digit 0") << "ean13" << "100000000003";
        QTest::newRow("ean8") << "ean8" << "9638507";
        QTest::newRow("ean8 padded") << "ean8" << "ab12";
        QTest::newRow("upca") << "upca" << "03600029145";
        QTest::newRow("upca of nothing") << "upca" << "";
    }

    // The human-readable line is drawn as the digits the bars decode to, check digit included: its band is
    // the band of a Code 128 element whose caption is those digits.
    void captionShowsEveryEncodedDigit()
    {
        QFETCH(QString, barcodeType);
        QFETCH(QString, content);
        Json element = barcode(R"({"width": 400, "height": 120, "fontSize": 20})");
        element["barcodeType"] = barcodeType.toStdString();
        element["content"] = content.toStdString();
        // The expected caption is taken from the bars themselves, so the data rows need no check
        // digits of their own.
        const QString decoded = readSymbol(paintedForReading(element)).text;
        QVERIFY(!decoded.isEmpty());
        Json plain = element;
        // Code 128 shows its content unchanged, so its caption can serve as the reference. Size
        // and font are copied from the element, which makes the two bands comparable pixel by
        // pixel.
        plain["barcodeType"] = "code128";
        plain["content"] = decoded.toStdString();
        // The band: rows 92..117 (a height of 114 inside the padding, the band 25 px at its foot).
        const QRect band(0, 92, 400, 25);
        const QImage caption = paintedElement(element).copy(band);
        // Without this, two blank bands would count as equal.
        QVERIFY(inkedPixelCount(caption) > 0);
        QCOMPARE(caption, paintedElement(plain).copy(band));
    }

    void captionBandAboveBelowOrNone()
    {
        // 240 × 80 at font size 20: a band of 25 px, the symbol 49 px.
        const QImage below =
            paintedElement(barcode(R"({"width": 240, "height": 80, "fontSize": 20, "content": "1234"})"));
        const QImage above = paintedElement(
            barcode(R"({"width": 240, "height": 80, "fontSize": 20, "content": "1234", "textPosition": "above"})"));
        const QImage none = paintedElement(
            barcode(R"({"width": 240, "height": 80, "fontSize": 20, "content": "1234", "textPosition": "none"})"));
        // Bars run the full symbol height: every row of the symbol area is inked in the same columns.
        QVERIFY(isInked(below, 3, 3) && isInked(below, 3, 51) && !isInked(below, 3, 53));
        QVERIFY(inkInRows(below, 52, 77) > 0);
        // The order is reversed: the band takes rows 3 to 27 and the bars rows 28 to 76.
        QVERIFY(!isInked(above, 3, 27) && isInked(above, 3, 28) && isInked(above, 3, 76));
        QVERIFY(inkInRows(above, 3, 28) > 0);
        // With no caption the bars take all 74 rows inside the padding, 3 to 76.
        QVERIFY(isInked(none, 3, 3) && isInked(none, 3, 76));
    }

    void tooShortBoxDropsTheCaption()
    {
        const QImage image = paintedElement(barcode(R"({"width": 120, "height": 20, "fontSize": 9})"));
        // A height of 20 leaves 14 rows inside the padding, and the bars get all of them. The
        // width is 120 - 6 = 114.
        QCOMPARE(inkBounds(image), QRect(3, 3, 114, 14));
        // Every inked column is inked from top to bottom: bars only, no caption glyphs.
        for (int x = 3; x < 117; ++x)
            QCOMPARE(isInked(image, x, 3), isInked(image, x, 16));
    }

    // The three flags say where ink is expected. Spreading (3) puts the first and last characters
    // at the ends, so a single character has no gap to stretch and goes to the middle.
    void captionAlignment_data()
    {
        QTest::addColumn<int>("textAlign");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("inkNearLeft");
        QTest::addColumn<bool>("inkInMiddle");
        QTest::addColumn<bool>("inkNearRight");
        QTest::newRow("left") << 0 << "WW" << true << false << false;
        QTest::newRow("centre") << 1 << "WW" << false << true << false;
        QTest::newRow("right") << 2 << "WW" << false << false << true;
        QTest::newRow("spread two characters to the ends") << 3 << "WW" << true << false << true;
        QTest::newRow("spread one character is centred") << 3 << "W" << false << true << false;
    }

    void captionAlignment()
    {
        QFETCH(int, textAlign);
        QFETCH(QString, content);
        Json element = barcode(R"({"width": 400, "height": 60, "fontSize": 20, "textPosition": "above"})");
        element["textAlign"] = textAlign;
        element["content"] = content.toStdString();
        // The band: x 3..397, y 3..28.
        const QImage band = paintedElement(element).copy(0, 3, 400, 25);
        // The three windows cover columns 3 to 32, 170 to 229 and 367 to 396: the left end, the
        // middle around 200 and the right end inside the padding.
        QTEST(inkedPixelCount(band.copy(3, 0, 30, 25)) > 0, "inkNearLeft");
        QTEST(inkedPixelCount(band.copy(170, 0, 60, 25)) > 0, "inkInMiddle");
        QTEST(inkedPixelCount(band.copy(367, 0, 30, 25)) > 0, "inkNearRight");
    }

    void italicCaptionStaysInItsBand()
    {
        const QImage image = paintedElement(barcode(
            R"({"width": 200, "height": 90, "fontSize": 40, "fontStyle": true, "textAlign": 0,
                "content": "WWWWWWWWWWWW", "textPosition": "above"})"));
        // The band is 45 px high over a 39 px symbol; slanted glyphs never reach past the band or the box.
        QVERIFY(inkInRows(image, 3, 48) > 0);
        const QRect ink = inkBounds(image);
        // The box is 200 wide, so inside the padding the columns run from 3 to 196. Twelve wide
        // letters at size 40 would not fit there at full size.
        QVERIFY(ink.left() >= 3 && ink.right() <= 196);
    }

    // Code 128 cannot hold these characters. The symbol's rows stay blank, the caption is still
    // painted in its usual band, and painting leaves the element map unchanged.
    void refusedDataKeepsTheCaptionAndTheMap()
    {
        const Json element = barcode(R"({"width": 240, "height": 80, "fontSize": 20, "content": "标签"})");
        const Json before = element;
        // The refusal must be logged: the test fails if this warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[LabelSymbolGenerator\\] Code128 refused"));
        const QImage image = paintedElement(element);
        QCOMPARE(inkInRows(image, 0, 52), 0);
        QVERIFY(inkInRows(image, 52, 77) > 0);
        QCOMPARE(element, before);
    }
};

QEMBRA_TEST_MAIN(TestLabelBarcodeElement)
#include "test_label_barcode_element.moc"
