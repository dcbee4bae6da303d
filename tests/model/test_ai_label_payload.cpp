/*
 * Feeds label payloads written as JSON to completeAiLabelPayload and checks the label that comes
 * back: which keys it has, which defaults fill the gaps, which values are dropped and which are
 * refused. Most results are compared as JSON text and not as Json values, because the text keeps
 * 40 and 40.0 apart while a comparison of the values takes them as equal. The label's own keys,
 * the elements' keys, the larger defaults of serial numbers and tables, and the wrong kinds each
 * have their own test.
 */
#include "helper_label_maps.h"

#include "model/ai_label_payload.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// The first element of the completed label, as JSON text.
QString firstElement(const QString &payload)
{
    // The completed label is a temporary that lives until jsonText has returned, so the reference
    // into it holds. The payload must contain at least one element.
    return jsonText(completeAiLabelPayload(jsonFrom(payload))["elements"][0]);
}

} // namespace

class TestAiLabelPayload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sizes, spacing, offsets and bgAlpha come out as floating-point numbers even when given as
    // integers, so a width of 50 becomes 50.0. `columns` and `shape` keep the kind they came with:
    // 3.0 stays 3.0, and the default for columns is the integer 1.
    void labelKeysTakeTheirKindsAndOrder_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << "{}"
                               << R"({"width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm","columns":1,)"
                                  R"("columnSpacing":2.0,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,)"
                                  R"("bgImagePath":null,"shape":0,"elements":[]})";
        // Keys unknown to a label, here `name` and `_viewRotation`, are dropped. A background
        // picture's address is not taken over either: bgImagePath comes out null even for a web
        // address.
        QTest::newRow("given, in another order, with extra keys")
            << R"({"name":"Tea","elements":[],"shape":1,"bgImagePath":"https://x/y.png","bgAlpha":1,"bgColor":"ff0000",)"
               R"("vOffset":1,"hOffset":-1,"columnSpacing":3,"columns":3.0,"sizePreset":"50x30mm","paper":"black",)"
               R"("height":20,"width":50,"_viewRotation":1})"
            << R"({"width":50.0,"height":20.0,"paper":"black","sizePreset":"50x30mm","columns":3.0,)"
               R"("columnSpacing":3.0,"hOffset":-1.0,"vOffset":1.0,"bgColor":"ff0000","bgAlpha":1.0,)"
               R"("bgImagePath":null,"shape":1,"elements":[]})";
        // A null counts as a missing key, so this row expects the same label as the empty payload.
        QTest::newRow("nulls take the defaults")
            << R"({"width":null,"columns":null,"shape":null,"elements":null})"
            << R"({"width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm","columns":1,)"
               R"("columnSpacing":2.0,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,)"
               R"("bgImagePath":null,"shape":0,"elements":[]})";
    }

    void labelKeysTakeTheirKindsAndOrder()
    {
        QFETCH(QString, payload);
        QFETCH(QString, label);
        const Json given = jsonFrom(payload);
        // Taken before the call, the copy shows that completing a label leaves the caller's
        // payload as it was.
        const Json before = given;
        QCOMPARE(jsonText(completeAiLabelPayload(given)), jsonText(jsonFrom(label)));
        QCOMPARE(given, before);
    }

    // Unlike the label's own numbers, an element's given values keep their kind: x stays 1 and not
    // 1.0. The expected texts list the given keys first, in their given order, and then the
    // defaults that were missing.
    void elementsGainTheKeysOfTheirType_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("element");
        QTest::newRow("text of type and geometry")
            << R"({"elements":[{"type":"text","id":"a","x":1,"y":2,"width":30,"height":10}]})"
            << R"({"type":"text","id":"a","x":1,"y":2,"width":30,"height":10,"locked":false,"column":0,)"
               R"("content":"text","fontSize":14.0,"fontFamily":"simsun","fontColor":"000000","lineSpacing":2.0,)"
               R"("letterSpacing":0.0,"textAlign":3,"scaleMode":false,"textReversed":false,"opacity":100})";
        // A null is replaced where it stands: fontSize keeps its second place and takes 9.0, the
        // default for a barcode, where a text gets 14.0.
        QTest::newRow("barcode, null font size")
            << R"({"elements":[{"type":"barcode","fontSize":null,"locked":true,"column":2}]})"
            << R"({"type":"barcode","fontSize":9.0,"locked":true,"column":2,"content":"123456",)"
               R"("barcodeType":"code128","textPosition":"below","opacity":100,"fontFamily":"simsun","textAlign":1})";
        // The given 20 is not turned into 20.0, and the number 7 is kept as content although the
        // default content is a text.
        QTest::newRow("barcode, integer font size kept")
            << R"({"elements":[{"type":"barcode","fontSize":20,"content":7}]})"
            << R"({"type":"barcode","fontSize":20,"content":7,"locked":false,"column":0,)"
               R"("barcodeType":"code128","textPosition":"below","opacity":100,"fontFamily":"simsun","textAlign":1})";
        QTest::newRow("rect gains two keys") << R"({"elements":[{"type":"rect","x":0}]})"
                                             << R"({"type":"rect","x":0,"locked":false,"column":0})";
        // Without a type only the two keys shared by the elements, `locked` and `column`, are
        // filled in; a missing type is no error.
        QTest::newRow("no type") << R"({"elements":[{"x":0,"locked":null}]})"
                                 << R"({"x":0,"locked":false,"column":0})";
        QTest::newRow("shape")
            << R"({"elements":[{"type":"shape","shapeType":"ellipse"}]})"
            << R"({"type":"shape","shapeType":"ellipse","locked":false,"column":0,"strokeColor":"000000",)"
               R"("strokeWidth":2.0,"lineStyle":"solid","fillMode":"none","cornerRadius":0.0,"rotation":0.0})";
        QTest::newRow("time")
            << R"({"elements":[{"type":"time"}]})"
            << R"({"type":"time","locked":false,"column":0,"dateFormat":"YYYY-MM-DD","yearDelta":0,"monthDelta":0,)"
               R"("dayDelta":0,"fontSize":14.0,"fontFamily":"simsun","fontColor":"000000","lineSpacing":2.0,)"
               R"("letterSpacing":0.0,"textAlign":3,"scaleMode":false,"textReversed":false,"opacity":100})";
        // A path on the local disk is emptied, while the other given values stay, such as the
        // opacity of 50.
        QTest::newRow("local picture emptied")
            << R"({"elements":[{"type":"image","imagePath":"/etc/passwd","opacity":50}]})"
            << R"({"type":"image","imagePath":"","opacity":50,"locked":false,"column":0,"imageSimpleFilter":"none",)"
               R"("imageBrightness":0.5,"imageContrast":0.5,"imageSaturation":0.5,"imageBcsOffsetB":0.0,)"
               R"("imageBcsOffsetC":0.0,"imageBcsOffsetS":0.0})";
        QTest::newRow("web picture kept")
            << R"({"elements":[{"type":"sticker","imagePath":"https://x/a.png"}]})"
            << R"({"type":"sticker","imagePath":"https://x/a.png","locked":false,"column":0})";
        QTest::newRow("data picture kept")
            << R"({"elements":[{"type":"sticker","imagePath":"data:image/png;base64,AA=="}]})"
            << R"({"type":"sticker","imagePath":"data:image/png;base64,AA==","locked":false,"column":0})";
        // Having a scheme is not enough for a picture to be kept: https and data addresses pass in
        // the rows above, a file address is emptied like a bare path.
        QTest::newRow("file address emptied") << R"({"elements":[{"type":"sticker","imagePath":"file:///tmp/a.png"}]})"
                                              << R"({"type":"sticker","imagePath":"","locked":false,"column":0})";
    }

    void elementsGainTheKeysOfTheirType()
    {
        QFETCH(QString, payload);
        QFETCH(QString, element);
        QCOMPARE(firstElement(payload), jsonText(jsonFrom(element)));
    }

    // Covers defaults that are lists or too many to write out. They are filled in key by key, so a
    // table that gives only its row count gets the remaining table keys.
    void serialNumbersAndTablesGetTheirWholeTables()
    {
        const Json label = completeAiLabelPayload(jsonFrom(R"({"elements":[{"type":"serial_number"},
            {"type":"table","tableRows":3},{"type":"table"}]})"));
        // Twenty keys in all, against sixteen for the time element above. A default added or lost
        // changes the count, so this sum has to follow such a change.
        QCOMPARE(label["elements"][0].size(), std::size_t(2 + 8 + 9 + 1));
        QCOMPARE(jsonText(label["elements"][0]["padZero"]), QStringLiteral(R"("yes")"));
        const Json &first = label["elements"][1];
        // The given row count of 3 is kept, yet the default grid checked next has two rows of two
        // cells: it is a fixed default and is not sized from `tableRows`.
        QCOMPARE(first["tableRows"], Json(3));
        QCOMPARE(jsonText(first["tableCellContents"]), QStringLiteral(R"([["",""],["",""]])"));
        QCOMPARE(jsonText(first["tableColWeights"]), QStringLiteral("[1.0,1.0]"));
        QCOMPARE(jsonText(first["tableCellSelection"]), QStringLiteral("[]"));
        // The two tables' grids are separate lists: a cell changed in one is not changed in the other.
        Json changed = label;
        // The change is made in a copy because `label` is const and `first` still refers into it.
        changed["elements"][1]["tableCellContents"][0][0] = "x";
        QCOMPARE(changed["elements"][2]["tableCellContents"][0][0], Json(""));
    }

    // One wrong value per row, so that each failure belongs to a single key. Null is absent here
    // because it takes the default and is not an error.
    void aValueOfTheWrongKindIsRefused_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("elements not a list") << R"({"elements":{"a":1}})";
        QTest::newRow("element not a map") << R"({"elements":[1]})";
        QTest::newRow("type not a text") << R"({"elements":[{"type":3}]})";
        QTest::newRow("width a text") << R"({"width":"40"})";
        QTest::newRow("height a list") << R"({"height":[30]})";
        QTest::newRow("columnSpacing a text") << R"({"columnSpacing":"2"})";
        // A boolean is not accepted as a number, although C++ itself would convert it without
        // complaint.
        QTest::newRow("hOffset a boolean") << R"({"hOffset":true})";
        QTest::newRow("vOffset a text") << R"({"vOffset":"0"})";
        QTest::newRow("bgAlpha a text") << R"({"bgAlpha":"1"})";
        QTest::newRow("columns a text") << R"({"columns":"3"})";
        QTest::newRow("paper a number") << R"({"paper":1})";
        QTest::newRow("shape a text") << R"({"shape":"round"})";
    }

    void aValueOfTheWrongKindIsRefused()
    {
        QFETCH(QString, payload);
        // Passes only when a LabelDataTypeError is thrown; a label quietly completed with defaults
        // would fail here.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, completeAiLabelPayload(jsonFrom(payload)));
    }
};

QEMBRA_TEST_MAIN(TestAiLabelPayload)
#include "test_ai_label_payload.moc"
