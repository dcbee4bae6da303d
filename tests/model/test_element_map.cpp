/*
 * Checks the readers that turn the JSON map of a label element into typed settings: boxes, ids,
 * visibility, opacity, text style, content, serial numbers, codes, images and shapes. Most tests
 * pass a map with few or no keys and compare the result with the expected defaults; others store
 * odd values and expect them to be clamped, replaced or kept. A value of the wrong JSON kind is a
 * different case from a missing or out-of-range one: it throws LabelDataTypeError, which the last
 * table collects for the readers.
 */
#include "helper_label_maps.h"

#include "model/code_element_map.h"
#include "model/element_map.h"
#include "model/image_element_map.h"
#include "model/map_readers.h"
#include "model/serial_number_content.h"
#include "model/shape_element_map.h"
#include "model/text_element_map.h"

#include "support/test_main.h"

#include <QtTest>

class TestElementMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boxSizeByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSizeF>("drawn");
        QTest::newRow("text") << "text" << QSizeF(80, 24);
        QTest::newRow("rect") << "rect" << QSizeF(80, 24);
        QTest::newRow("time") << "time" << QSizeF(160, 24);
        QTest::newRow("serial_number") << "serial_number" << QSizeF(160, 24);
        QTest::newRow("barcode") << "barcode" << QSizeF(120, 40);
        QTest::newRow("qrcode") << "qrcode" << QSizeF(120, 120);
        QTest::newRow("image") << "image" << QSizeF(120, 120);
        QTest::newRow("shape") << "shape" << QSizeF(80, 60);
        QTest::newRow("table") << "table" << QSizeF(80, 60);
        // A type that names no kind gets the same size as text.
        QTest::newRow("unknown") << "sticker" << QSizeF(80, 24);
    }
    void boxSizeByType()
    {
        QFETCH(QString, type);
        QFETCH(QSizeF, drawn);
        // Width and height are left out on purpose, so both boxes have to fill in a size; the
        // position is taken as stored, negative values included.
        Json element = jsonFrom(R"({"x":3,"y":-4.5})");
        element["type"] = type.toStdString();
        QCOMPARE(labelElementDrawBox(element), QRectF(QPointF(3, -4.5), drawn));
        // The plain box ignores the type: it falls back to 80 by 24 even for a qrcode, whose draw
        // box is 120 by 120.
        QCOMPARE(labelElementBox(element), QRectF(3, -4.5, 80, 24));
        // One stored side replaces its own default without needing the other, and a whole number
        // is accepted where a real is expected.
        element["width"] = 10;
        QCOMPARE(labelElementDrawBox(element).width(), 10.0);
    }

    void commonKeys()
    {
        const Json plain = jsonFrom(R"({"type":"text"})");
        // Without a stored id the index passed in becomes the id, here 7 as "7".
        QCOMPARE(labelElementId(plain, 7), QString("7"));
        QCOMPARE(labelElementId(jsonFrom(R"({"id":"a-b"})"), 7), QString("a-b"));
        // The angle is not folded into one turn: 450 stays 450 and does not become 90.
        QCOMPARE(labelElementRotation(jsonFrom(R"({"rotation":450})")), 450.0);
        QCOMPARE(labelElementType(Json::object()), QString());
    }

    void boxesStayWithinTheEditorsBounds()
    {
        // Coordinates and sizes are limited to 100000 in both directions, so 1e308 becomes 100000
        // and -3e9 becomes -100000. A negative height keeps its sign and is not turned into a
        // positive one.
        const Json far = jsonFrom(R"({"type":"shape","x":1e308,"y":-3e9,"width":1e308,"height":-1e308})");
        QCOMPARE(labelElementDrawBox(far), QRectF(100000, -100000, 100000, -100000));
        // With all four keys stored no default comes into play, so the two boxes agree.
        QCOMPARE(labelElementBox(far), labelElementDrawBox(far));
        // Just inside the limit nothing is rounded or moved; the missing height takes the 60 of a
        // shape.
        const Json near = jsonFrom(R"({"type":"shape","x":-99999.5,"y":5,"width":12.5})");
        QCOMPARE(labelElementDrawBox(near), QRectF(-99999.5, 5, 12.5, 60));
    }

    void visibilityByColumn_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("shown");
        // An element without a column counts as column 0, and the other columns tested here are
        // hidden.
        QTest::newRow("absent") << R"({})" << true;
        QTest::newRow("zero") << R"({"column":0})" << true;
        QTest::newRow("one") << R"({"column":1})" << false;
        QTest::newRow("three") << R"({"column":3})" << false;
    }
    void visibilityByColumn()
    {
        QFETCH(QString, element);
        QFETCH(bool, shown);
        QCOMPARE(labelElementIsShown(jsonFrom(element)), shown);
    }

    void opacity_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("opacity");
        QTest::newRow("absent") << R"({})" << 100.0;
        QTest::newRow("inside") << R"({"opacity":42.5})" << 42.5;
        // Opacity is a percentage limited to 0 to 100, so -5 reads as 0 and 250 as 100, while 42.5
        // keeps its fraction.
        QTest::newRow("below") << R"({"opacity":-5})" << 0.0;
        QTest::newRow("above") << R"({"opacity":250})" << 100.0;
    }
    void opacity()
    {
        QFETCH(QString, element);
        QFETCH(double, opacity);
        QCOMPARE(labelElementOpacity(jsonFrom(element)), opacity);
    }

    void textStyleDefaultsByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<int>("textAlign");
        QTest::newRow("text") << "text" << 14.0 << 0;
        QTest::newRow("time") << "time" << 14.0 << 0;
        QTest::newRow("serial_number") << "serial_number" << 14.0 << 0;
        QTest::newRow("rect") << "rect" << 14.0 << 0;
        // The text of a code is its caption, which starts smaller and with another alignment than
        // a text element.
        QTest::newRow("barcode caption") << "barcode" << 9.0 << 1;
        QTest::newRow("qrcode caption") << "qrcode" << 9.0 << 1;
    }
    void textStyleDefaultsByType()
    {
        QFETCH(QString, type);
        QFETCH(double, fontSize);
        QFETCH(int, textAlign);
        // The type is the one key in the map, so all the style values below are defaults.
        Json element = Json::object();
        element["type"] = type.toStdString();
        const LabelTextStyle style = readLabelTextStyle(element);
        QCOMPARE(style.fontSize, fontSize);
        QCOMPARE(style.textAlign, textAlign);
        QCOMPARE(style.textScaleFactor, 1.0);
        // A missing font family stays empty instead of getting a default name, so a caller can
        // tell that none was stored.
        QCOMPARE(style.fontFamily, std::nullopt);
        QCOMPARE(style.fontColor, QColor(Qt::black));
        QCOMPARE(style.lineSpacing, 2.0);
        QCOMPARE(style.letterSpacing, 0.0);
        QCOMPARE(style.fontDecoration, 0);
        QVERIFY(!style.scaleMode && !style.fontWeight && !style.fontStyle && !style.invert && !style.textReversed);
    }

    void textStyleAsStored()
    {
        const LabelTextStyle style = readLabelTextStyle(jsonFrom(R"({"type":"text","fontSize":20,"textScaleFactor":1.5,
            "fontFamily":"kaiti","fontColor":"zzzzzz","textAlign":3,"fontWeight":true,"fontDecoration":2,"invert":true})"));
        // The effective size is the stored size times the scale factor: 20 * 1.5 = 30.
        QCOMPARE(style.effectiveFontSize(), 30.0);
        QCOMPARE(style.fontFamily, QString("kaiti"));
        // A colour that cannot be parsed falls back to black and is not an error, unlike a colour
        // of the wrong JSON kind.
        QCOMPARE(style.fontColor, QColor(Qt::black));
        QCOMPARE(style.textAlign, 3);
        QVERIFY(style.fontWeight && style.invert);
        QCOMPARE(style.fontDecoration, 2);
    }

    void contentDefaults_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("content");
        QTest::newRow("text without content") << R"({"type":"text"})"
                                              << "<none>";
        QTest::newRow("time") << R"({"type":"time"})"
                              << "";
        // A serial number without content shows its prefix, and without a prefix the default
        // prefix, which serialDefaults also expects.
        QTest::newRow("serial with prefix") << R"({"type":"serial_number","prefixCode":"AB"})"
                                            << "AB";
        QTest::newRow("serial without prefix") << R"({"type":"serial_number"})"
                                               << "123456";
        QTest::newRow("barcode") << R"({"type":"barcode"})"
                                 << "123456";
        QTest::newRow("qrcode stored") << R"({"type":"qrcode","content":"x"})"
                                       << "x";
    }
    void contentDefaults()
    {
        QFETCH(QString, element);
        QFETCH(QString, content);
        // The fallback is a marker that no row stores as content, so it cannot hide a missing
        // value.
        QCOMPARE(labelElementContent(jsonFrom(element)).value_or("<none>"), content);
    }

    void serialWholeNumberTexts_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("absent") << R"({})"
                                << "1"
                                << "10";
        // Text is kept exactly as stored, including the spaces around the 7.
        QTest::newRow("texts") << R"({"startCode":"5","endCode":" 7 "})"
                               << "5"
                               << " 7 ";
        // Numbers are turned into text, and a real without a fraction loses its decimal point:
        // 12.0 becomes "12".
        QTest::newRow("numbers") << R"({"startCode":3,"endCode":12.0})"
                                 << "3"
                                 << "12";
        // Text made of spaces alone counts as missing and gets the default, although spaces around
        // other text are kept.
        QTest::newRow("blank is absent") << R"({"startCode":"   ","endCode":""})"
                                         << "1"
                                         << "10";
        // A fraction is neither rounded nor refused; 2.5 becomes "2.5".
        QTest::newRow("fraction kept") << R"({"startCode":2.5})"
                                       << "2.5"
                                       << "10";
    }
    void serialWholeNumberTexts()
    {
        QFETCH(QString, element);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const SerialNumberSettings settings = readSerialNumberSettings(jsonFrom(element));
        QCOMPARE(settings.startCode, start);
        QCOMPARE(settings.endCode, end);
    }

    void serialDefaults()
    {
        const SerialNumberSettings settings = readSerialNumberSettings(Json::object());
        // These settings are texts even where they hold numbers, so the defaults are compared as
        // strings.
        QCOMPARE(settings.prefixCode, QString("123456"));
        QCOMPARE(settings.interval, QString("1"));
        QCOMPARE(settings.repeatCount, QString("1"));
        QCOMPARE(settings.suffixCode, QString("7"));
        QCOMPARE(settings.padZero, QString("yes"));
    }

    void codeSettings()
    {
        const BarcodeSettings barcode = readBarcodeSettings(Json::object());
        QCOMPARE(barcode.barcodeType, QString("code128"));
        QCOMPARE(barcode.textPosition, QString("below"));
        const QrCodeSettings qr = readQrCodeSettings(jsonFrom(R"({"qrCodeType":"PDF417"})"));
        // The reader keeps the stored spelling; folding the case is left to the symbology lookup.
        QCOMPARE(qr.qrCodeType, QString("PDF417"));
        QCOMPARE(qr.errorCorrectionLevel, QString("M"));
        QCOMPARE(qr.textPosition, QString("below"));
    }

    void imageSliders()
    {
        const ImageSettings neutral = readImageSettings(Json::object());
        QCOMPARE(neutral.imageSimpleFilter, QString("none"));
        // With nothing stored the effective brightness sits at 0.5, the middle of the range.
        QCOMPARE(neutral.effectiveBrightness(), 0.5);
        QVERIFY(!neutral.isSticker);
        // Sliders are limited to 0 to 1 first, then the offset is added and the sum limited again.
        // Contrast -1 becomes 0, plus 0.2 gives 0.2; saturation 0.9 plus 0.3 would be 1.2 and ends
        // at 1.
        const ImageSettings image = readImageSettings(jsonFrom(
            R"({"imageBrightness":1.7,"imageContrast":-1,"imageSaturation":0.9,"imageBcsOffsetS":0.3,"imageBcsOffsetC":0.2})"));
        QCOMPARE(image.brightness, 1.0);
        QCOMPARE(image.contrast, 0.0);
        QCOMPARE(image.effectiveContrast(), 0.2);
        QCOMPARE(image.effectiveSaturation(), 1.0);
    }

    void shapeStroke()
    {
        const ShapeSettings plain = readShapeSettings(Json::object());
        QCOMPARE(plain.shapeType, QString("rect"));
        QCOMPARE(plain.strokeColor, std::nullopt);
        QCOMPARE(plain.strokeWidth, 2.0);
        QCOMPARE(plain.lineStyle, QString("solid"));
        QCOMPARE(plain.fillMode, QString("none"));
        // Missing and unreadable differ: no strokeColor leaves the optional empty, as above, while
        // a text that is no colour gives black.
        QCOMPARE(readShapeSettings(jsonFrom(R"({"strokeColor":"zz"})")).strokeColor, QColor(Qt::black));
        QCOMPARE(readShapeSettings(jsonFrom(R"({"strokeColor":"#00ff00"})")).strokeColor, QColor(Qt::green));
    }

    void wrongKindsAreTypeErrors_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<MapRead>("read");
        // Each row carries the reader to call as well as the map. The lambdas drop the result,
        // since the exception alone matters.
        QTest::newRow("id number") << R"({"id":5})" << MapRead([](const Json &m) { labelElementId(m, 0); });
        QTest::newRow("x text") << R"({"x":"1"})" << MapRead([](const Json &m) { labelElementBox(m); });
        // The column has to be a JSON integer: 0.0 is refused although it equals the visible
        // column 0.
        QTest::newRow("column real") << R"({"column":0.0})" << MapRead([](const Json &m) { labelElementIsShown(m); });
        QTest::newRow("opacity bool") << R"({"opacity":true})"
                                      << MapRead([](const Json &m) { labelElementOpacity(m); });
        QTest::newRow("textAlign real") << R"({"textAlign":1.0})"
                                        << MapRead([](const Json &m) { readLabelTextStyle(m); });
        // Flags have to be JSON booleans; 1 is not taken for true.
        QTest::newRow("fontWeight number")
            << R"({"fontWeight":1})" << MapRead([](const Json &m) { readLabelTextStyle(m); });
        // startCode accepts both text and numbers, as serialWholeNumberTexts shows, but a boolean
        // is still an error.
        QTest::newRow("startCode bool") << R"({"startCode":true})"
                                        << MapRead([](const Json &m) { readSerialNumberSettings(m); });
        QTest::newRow("slider text") << R"({"imageContrast":"1"})"
                                     << MapRead([](const Json &m) { readImageSettings(m); });
        QTest::newRow("stroke number") << R"({"strokeColor":0})"
                                       << MapRead([](const Json &m) { readShapeSettings(m); });
    }
    void wrongKindsAreTypeErrors()
    {
        QFETCH(QString, element);
        QFETCH(MapRead, read);
        // Readers take the map as const: a failed read cannot have changed it.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, read(jsonFrom(element)));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestElementMap)
#include "test_element_map.moc"
