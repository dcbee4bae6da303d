/*
 * Checks how barcodes and 2-D codes are resized so that their caption fits, and how a barcode's
 * content is normalised before it is measured. The layout functions change the Json element in
 * place, so each test builds an element, calls one of them and reads the width and height back. A
 * fake text engine gives each character a width proportional to the font size, which lets the
 * expected sizes be worked out by hand. Width has to be settled before height, since the height of
 * a 2-D code follows from its width.
 */
#include "model/code_element_layout.h"
#include "model/fake_text_engine.h"
#include "model/label_italic_slant.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

class TestCodeElementLayout : public QObject {
    Q_OBJECT

    static Json element(const QString &json) { return decodeLabelJson(json.toStdString()); }

private Q_SLOTS:
    // For the digit-only types, other characters are dropped first and the rest is then padded
    // with zeros on the left or cut to its last digits: "ab12" as ean13 becomes "12" and then
    // twelve digits.
    void normalisesBarcodeData_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        QTest::newRow("ean13 pads digits") << "ab12"
                                           << "ean13"
                                           << "000000000012";
        QTest::newRow("ean8 keeps the last 7") << "123456789"
                                               << "ean8"
                                               << "3456789";
        QTest::newRow("upca of nothing") << ""
                                         << "upca"
                                         << "00000000000";
        QTest::newRow("itf pads to even") << "12345"
                                          << "itf"
                                          << "012345";
        QTest::newRow("itf of no digits") << "x"
                                          << "itf"
                                          << "00";
        QTest::newRow("itf 998 digits") << QString(998, '7') << "itf" << QString(998, '7');
        // An odd count is normally padded to even, but 999 is the upper limit, so this one stays
        // odd and does not grow to 1000.
        QTest::newRow("itf 999 digits stay") << QString(999, '7') << "itf" << QString(999, '7');
        // Of 1001 digits the leading "12" is cut, as the limit keeps the end of the number.
        QTest::newRow("itf beyond keeps the last 999") << "12" + QString(999, '7') << "itf" << QString(999, '7');
        QTest::newRow("code128 raw") << " a-1 "
                                     << "code128"
                                     << " a-1 ";
        // The type is matched in its exact case here, so "EAN13" counts as unknown and its content
        // passes through with its letters.
        QTest::newRow("upper-case name is raw") << "ab12"
                                                << "EAN13"
                                                << "ab12";
        // The two Arabic-Indic digits are dropped, although Unicode classes them as digits; only
        // the 3 is left to be padded to seven places.
        QTest::newRow("non-ASCII digits are not digits") << QString::fromUtf8("١٢3") << "ean8"
                                                         << "0000003";
    }
    void normalisesBarcodeData()
    {
        QFETCH(QString, content);
        QFETCH(QString, type);
        QFETCH(QString, data);
        QCOMPARE(normalizeBarcodeElementData(content, type), data);
    }

    // Captions are measured with one fake pixel per character at the row's font size.
    void barcodeGrowsToThreeToOne_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("captionLength");
        QTest::addColumn<QSizeF>("box");
        // 292 px of caption and 8 px of bleed need 300. The box takes 6 more, 306, and a third of
        // that as its height, 102.
        QTest::newRow("need 300 at size 9")
            << R"({"type":"barcode","width":200,"height":80,"fontSize":9})" << 292 << QSizeF(306, 102);
        // Here the height decides. The 92 px caption asks for far less than 237, but text of size
        // 60 needs a box 79 high, and three times 79 is 237.
        QTest::newRow("band floor at size 60")
            << R"({"type":"barcode","width":50,"height":80,"fontSize":60})" << 92 << QSizeF(237, 79);
        // The height is set from the new width even when that lowers it: 112 + 8 + 6 = 126 wide,
        // so 200 becomes 42.
        QTest::newRow("a tall box gets shorter")
            << R"({"type":"barcode","width":100,"height":200})" << 112 << QSizeF(126, 42);
        QTest::newRow("no caption never grows")
            << R"({"type":"barcode","width":20,"height":80,"textPosition":"none"})" << 300 << QSizeF(20, 80);
        QTest::newRow("2-D code is left alone")
            << R"({"type":"qrcode","width":20,"height":80})" << 300 << QSizeF(20, 80);
    }
    void barcodeGrowsToThreeToOne()
    {
        QFETCH(QString, json);
        QFETCH(int, captionLength);
        QFETCH(QSizeF, box);
        Json barcode = element(json);
        // Dividing by the font size cancels the engine's scaling, leaving one pixel per character.
        // The fallback of 9 serves the rows that give no fontSize.
        const FakeTextEngine onePxPerCharacter(1.0 / readNumber(barcode, "fontSize", 9.0));
        // The rows name no barcodeType, and their letters are measured as they are; a digit-only
        // type would drop them and the length would be lost.
        expandBarcodeRect3To1ForCaptionIfNeeded(barcode, QString(captionLength, 'a'), onePxPerCharacter);
        QCOMPARE(QSizeF(barcode["width"].get<double>(), barcode["height"].get<double>()), box);
        // The same number of keys as in a fresh element shows that resizing adds no helper keys to
        // the label's data.
        QCOMPARE(barcode.size(), element(json).size());
    }

    void barcodeCaptionIsTheNormalisedData()
    {
        Json barcode = element(R"({"type":"barcode","barcodeType":"ean13","width":50})");
        const FakeTextEngine onePx(1.0 / 9.0);
        expandBarcodeRect3To1ForCaptionIfNeeded(barcode, "1", onePx); // 12 digits: 20 wide need, fits 50
        QCOMPARE(barcode["width"].get<int>(), 50);
        // Measured as letters, this would need 40 + 8 = 48 px, more than the 44.5 that a width of
        // 50 allows, and the box would grow.
        expandBarcodeRect3To1ForCaptionIfNeeded(barcode, QString(40, 'x'), FakeTextEngine(1.0 / 9.0));
        QCOMPARE(barcode["width"].get<int>(), 50); // "0" padded to 12 digits, not 40 letters
    }

    // Fixes the edge of the rule. A box of 200 offers 194.5, and a need of exactly that still
    // fits. One character more needs 187 + 8 = 195 and grows the box to 195 + 6 = 201. As growth
    // adds 6 and the limit takes off only 5.5, a grown box fits when checked again.
    void captionOfExactlyWidthLessFiveAndAHalfFits()
    {
        const FakeTextEngine halfPx(0.5 / 9.0);
        Json barcode = element(R"({"type":"barcode","width":200,"height":80})");
        expandBarcodeRect3To1ForCaptionIfNeeded(barcode, QString(373, 'a'), halfPx); // need 186.5 + 8 = 194.5
        QCOMPARE(barcode["width"].get<int>(), 200);
        expandBarcodeRect3To1ForCaptionIfNeeded(barcode, QString(374, 'a'), halfPx);
        QCOMPARE(barcode["width"].get<double>(), 201.0);
    }

    // An empty caption is measured as one character, 4.5 px, and a set `fontStyle` adds 8 px. In
    // the last case two characters make 9 px; counting UTF-16 units would make three and 13.5 px.
    void captionNeedCountsBleedAndCharacters()
    {
        const FakeTextEngine engine; // 4.5 px per character at size 9
        QCOMPARE(codeCaptionWidthNeed(element(R"({"type":"qrcode"})"), "", engine), 4.5 + 8);
        QCOMPARE(codeCaptionWidthNeed(element(R"({"type":"qrcode","fontStyle":true})"), "ab", engine), 9 + 8 + 2 * 4.0);
        // A surrogate pair is one character of a spread caption.
        QCOMPARE(codeCaptionWidthNeed(element(R"({"type":"qrcode","textAlign":3})"), QString::fromUtf8("😀a"), engine),
                 9 + 8.0);
    }

    void qrCodeWidensForCaption_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("width");
        // 4.5 px for the space, 8 of bleed and 6 of margin make 18.5, so even an empty code is
        // widened from 10.
        QTest::newRow("empty content measures a space") << R"({"type":"qrcode","width":10})"
                                                        << "" << 18.5;
        QTest::newRow("fits") << R"({"type":"qrcode","width":200})"
                              << "123456" << 200.0;
        QTest::newRow("widens") << R"({"type":"qrcode","width":20})"
                                << "123456" << 27.0 + 8 + 6;
        QTest::newRow("no caption") << R"({"type":"qrcode","width":20,"textPosition":"none"})"
                                    << "123456" << 20.0;
    }
    void qrCodeWidensForCaption()
    {
        QFETCH(QString, json);
        QFETCH(QString, content);
        QFETCH(double, width);
        Json code = element(json);
        expandQrCodeWidthForCaptionIfNeeded(code, content, FakeTextEngine());
        QCOMPARE(code["width"].get<double>(), width);
        // Widening leaves the height alone and does not even create the key;
        // fitQrCodeOuterHeightToSymbology sets it in a separate step.
        QVERIFY(!code.contains("height"));
    }

    // The symbology decides the shape. A qr code is as high as it is wide, with or without a
    // caption. Data matrix and unknown names give a square symbol under a caption band: at width
    // 120 and size 9, 114 + 14 + 6 = 134. For pdf417 the height also depends on the length of the
    // content.
    void qrCodeHeightFollowsSymbology_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("height");
        QTest::newRow("pdf417 6 characters") << R"({"type":"qrcode","qrCodeType":"pdf417","width":120})"
                                             << "123456" << 49.2844;
        QTest::newRow("pdf417 empty counts 6") << R"({"type":"qrcode","qrCodeType":"pdf417","width":120})"
                                               << "" << 49.2844;
        // Upper case is accepted for this key, unlike for the barcode types above: taken as
        // unknown, the name would give 134. Longer content gives a lower box, down to this floor.
        QTest::newRow("pdf417 300 characters at the floor")
            << R"({"type":"qrcode","qrCodeType":"PDF417","width":120})" << QString(300, 'a') << 32.54;
        QTest::newRow("pdf417 wider") << R"({"type":"qrcode","qrCodeType":"pdf417","width":240})"
                                      << "123456" << 80.1101;
        QTest::newRow("aztec no caption")
            << R"({"type":"qrcode","qrCodeType":"aztec","width":120,"textPosition":"none"})"
            << "" << 117.72;
        QTest::newRow("data matrix with caption") << R"({"type":"qrcode","qrCodeType":"data_matrix","width":120})"
                                                  << "" << 134.0;
        // The larger font shows in the caption band, 25 instead of 14, so the sum is 114 + 25 + 6
        // = 145.
        QTest::newRow("unknown symbology") << R"({"type":"qrcode","qrCodeType":"maxicode","width":120,"fontSize":20})"
                                           << "" << 145.0;
        QTest::newRow("qr is square") << R"({"type":"qrcode","width":150})"
                                      << "" << 150.0;
        QTest::newRow("qr alias without caption")
            << R"({"type":"qrcode","qrCodeType":"QR","width":150,"textPosition":"none"})"
            << "" << 150.0;
        QTest::newRow("at least 24") << R"({"type":"qrcode","width":10})"
                                     << "" << 24.0;
        QTest::newRow("width floor 8")
            << R"({"type":"qrcode","qrCodeType":"data_matrix","width":2,"textPosition":"none"})"
            << "" << 24.0;
    }
    void qrCodeHeightFollowsSymbology()
    {
        QFETCH(QString, json);
        QFETCH(QString, content);
        QFETCH(double, height);
        Json code = element(json);
        fitQrCodeOuterHeightToSymbology(code, content);
        // The expected heights are rounded to four decimals, so an exact comparison would fail on
        // the pdf417 rows.
        QVERIFY2(qAbs(code["height"].get<double>() - height) < 1e-3,
                 qPrintable(QString::number(code["height"].get<double>())));
        // The height must be stored as a floating-point number even when it is whole, as with
        // 150.0 from the integer width 150.
        QVERIFY(code["height"].is_number_float());
    }

    // Shows that the order of the two steps matters. The caption first widens the code from 20 to
    // 41, and the height is then 14 + 35 + 6 = 55. Fitting the height to the old width would have
    // given 34.
    void syncWidensThenFitsHeight()
    {
        Json code = element(R"({"type":"qrcode","qrCodeType":"data_matrix","width":20})");
        syncQrCodeLayoutForContent(code, "123456", FakeTextEngine());
        QCOMPARE(code["width"].get<double>(), 41.0);
        QCOMPARE(code["height"].get<double>(), 14.0 + 35 + 6);
    }

    // A width that is a text is reported by an exception and is not replaced by a default, so
    // callers must expect one from malformed elements.
    void wrongKindIsAnError()
    {
        Json code = element(R"({"type":"qrcode","width":"wide"})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, fitQrCodeOuterHeightToSymbology(code, ""));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestCodeElementLayout)
#include "test_code_element_layout.moc"
