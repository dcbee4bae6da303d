/*
 * Checks what a new label element looks like, where it lands and how large it is, and how pictures
 * and label sizes turn into the numbers behind that. Most checks are table driven: a _data slot
 * fills rows, and the slot of the same name fetches one row at a time and calls the library with
 * it. Text is measured by the fake engine, so expected boxes are plain arithmetic on 24 px
 * graphemes and 50 px lines and do not depend on installed fonts. Expected elements are written as
 * JSON text and go through the label decoder before they are compared. The translations have to be
 * loaded before any row runs, because the default text is part of the expected values.
 */
#include "model/fake_text_engine.h"
#include "model/label_element_factory.h"
#include "model/label_insert_image_size.h"
#include "model/label_size_presets.h"
#include "model/map_readers.h"
#include "platform/assets.h"
#include "platform/translations.h"

#include "support/test_main.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// QtTest keeps each table cell in a QVariant, so the enum must be a known metatype before
// addColumn and QFETCH can use it. The macro has to stand outside any class or function.
Q_DECLARE_METATYPE(LabelEditAddType)

class TestLabelElementFactory : public QObject {
    Q_OBJECT
    const FakeTextEngine engine; // 48 px text: 24 px per grapheme, 50 px lines
    // Belongs to the test object, not to a slot: the picture files are written while the rows are
    // built and read later when each row runs. The folder goes away with the object.
    QTemporaryDir _pictures;

    // Parses with the label decoder so that 15 stays an integer and 15.0 a real. Rows use it for
    // whole elements, element lists and label maps alike.
    static Json element(const QString &json) { return decodeLabelJson(json.toStdString()); }

    // The id is random for each element and can't be written in a row. The argument is taken by
    // value, so the caller's element keeps its id for the checks that follow.
    static Json withoutId(Json element)
    {
        // Erasing by key leaves the other members in their order, which the comparison of encoded
        // text relies on.
        element.erase("id");
        return element;
    }

    // Encodes a picture in memory. Its pixels are never filled in, since only the width and height
    // matter to the tests.
    static QByteArray png(int width, int height)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(width, height, QImage::Format_RGB32).save(&buffer, "PNG");
        return bytes;
    }

private Q_SLOTS:
    // Runs once before all other slots. The language is fixed to English because the width of the
    // default text follows from its 25 graphemes; another language would change both content and
    // box.
    void initTestCase() { Translations::instance().load(assetPath("translations"), QStringLiteral("en")); }

    // Every kind on a label without canvas size (cascade at 15, 15): key order, integer or real kind and value.
    void createsEachKind_data()
    {
        QTest::addColumn<LabelEditAddType>("kind");
        QTest::addColumn<QString>("expected");
        // The opening part shared by all kinds ends in a comma, so each row must add its own keys
        // and the closing brace. Sizes are passed as strings because a formatted number would lose
        // its \".0\" and turn into an integer in the parsed JSON.
        const QString common = R"({"type":"%1","x":15.0,"y":15.0,"column":0,"width":%2,"height":%3,"locked":false,)";
        // Starts after fontSize, as that value differs between the kinds (48, 24 or 14) and comes
        // directly before these keys in each row that uses them.
        const QString textKeys = R"("fontFamily":"simsun","fontColor":"000000","lineSpacing":2.0,"letterSpacing":0.0,)";
        const QString shape = R"("strokeColor":"000000","strokeWidth":2.0,)";
        // The default text measured: 25 graphemes of 24 px + 14 wide, one line of 50 + 8 high.
        QTest::newRow("text") << LabelEditAddType::text
                              << common.arg("text", "614.0", "58.0")
                                     + R"("content":"Double-click to edit text","fontSize":48.0,)" + textKeys
                                     + R"("textAlign":1,"scaleMode":true})";
        // This kind gives the same element as the text row, including the type \"text\", the
        // measured box and the default content.
        QTest::newRow("stickers falls back to text")
            << LabelEditAddType::stickers
            << common.arg("text", "614.0", "58.0") + R"("content":"Double-click to edit text","fontSize":48.0,)"
                   + textKeys + R"("textAlign":1,"scaleMode":true})";
        // Without a picture path the path is written as an empty string and the box is the default
        // square of 180.
        QTest::newRow("image")
            << LabelEditAddType::image
            << common.arg("image", "180.0", "180.0")
                   + R"("imagePath":"","opacity":100,"imageSimpleFilter":"none","imageBrightness":0.5,"imageContrast":0.5,)"
                     R"("imageSaturation":0.5,"imageBcsOffsetB":0.0,"imageBcsOffsetC":0.0,"imageBcsOffsetS":0.0})";
        QTest::newRow("qrcode")
            << LabelEditAddType::qrcode
            << common.arg("qrcode", "200.0", "200.0")
                   + R"("content":"123456","qrCodeType":"qr_code","textPosition":"none","errorCorrectionLevel":"M",)"
                     R"("opacity":100,"fontFamily":"simsun","fontSize":36.0,"textAlign":1})";
        QTest::newRow("barcode")
            << LabelEditAddType::barcode
            << common.arg("barcode", "240.0", "80.0")
                   + R"("content":"123456","barcodeType":"code128","textPosition":"below","opacity":100,)"
                     R"("fontFamily":"simsun","fontSize":36.0,"textAlign":1})";
        // Holds the same default text as the text row, but its box is a fixed 160 × 44 and is not
        // measured: 25 graphemes would not fit on one line of that width.
        QTest::newRow("rect text box") << LabelEditAddType::rect
                                       << common.arg("rect", "160.0", "44.0")
                                              + R"("content":"Double-click to edit text","fontSize":14.0,)" + textKeys
                                              + R"("textAlign":0,"scaleMode":false})";
        // The kind is called form, the stored type is table. Cell sizes follow from the box: 240 /
        // 2 columns = 120 and 180 / 2 rows = 90.
        QTest::newRow("form")
            << LabelEditAddType::form
            << common.arg("table", "240.0", "180.0") + R"("fontSize":24.0,)" + textKeys
                   + R"("textAlign":1,"scaleMode":false,"textReversed":false,"tableRows":2,"tableCols":2,)"
                     R"("tableBorderWidth":3.0,"tableCellWidth":120.0,"tableCellHeight":90.0,"tableColWeights":[1.0,1.0],)"
                     R"("tableRowWeights":[1.0,1.0],"tableCellContents":[["",""],["",""]],"tableCellRowSpan":[[1,1],[1,1]],)"
                     R"("tableCellColSpan":[[1,1],[1,1]],"tableCellSelection":[]})";
        // The box follows the content \"123456\": 6 graphemes × 24 = 144, plus 6 = 150 wide, and
        // one line of 50 + 6 = 56 high. The margin is 6 here, while a text has 14 and 8.
        QTest::newRow("serial number measured")
            << LabelEditAddType::serial_number
            << common.arg("serial_number", "150.0", "56.0")
                   + R"("prefixCode":"123456","startCode":"1","endCode":"10","suffixCode":"7",)"
                     R"("interval":"1","repeatCount":"1","padZero":"yes","content":"123456","fontSize":48.0,)"
                   + textKeys + R"("textAlign":1,"scaleMode":true,"textReversed":false,"opacity":100})";
        QTest::newRow("line") << LabelEditAddType::shape_line
                              << common.arg("shape", "160.0", "16.0") + R"("shapeType":"line",)" + shape
                                     + R"("rotation":0.0,"lineStyle":"solid","fillMode":"none"})";
        // Of the five shapes only the rectangle carries cornerRadius, placed before rotation.
        QTest::newRow("rectangle")
            << LabelEditAddType::shape_rect
            << common.arg("shape", "160.0", "120.0") + R"("shapeType":"rect",)" + shape
                   + R"("cornerRadius":0.0,"rotation":0.0,"lineStyle":"solid","fillMode":"none"})";
        // Circle and ellipse have no rotation key, unlike the line, the rectangle and the
        // triangle. As the encoded texts are compared, an extra key would fail the row.
        QTest::newRow("circle") << LabelEditAddType::shape_circle
                                << common.arg("shape", "120.0", "120.0") + R"("shapeType":"circle",)" + shape
                                       + R"("lineStyle":"solid","fillMode":"none"})";
        QTest::newRow("ellipse") << LabelEditAddType::shape_ellipse
                                 << common.arg("shape", "160.0", "120.0") + R"("shapeType":"ellipse",)" + shape
                                        + R"("lineStyle":"solid","fillMode":"none"})";
        QTest::newRow("triangle") << LabelEditAddType::shape_triangle
                                  << common.arg("shape", "120.0", "120.0") + R"("shapeType":"triangle",)" + shape
                                         + R"("rotation":0.0,"lineStyle":"solid","fillMode":"none"})";
    }
    void createsEachKind()
    {
        QFETCH(LabelEditAddType, kind);
        QFETCH(QString, expected);
        // Default options carry no canvas size, so the first element is put at the cascade start
        // of 15, 15 and is not centred.
        const Json created = createLabelElement(kind, Json::array(), {}, engine);
        // Compares encoded text, not Json values, because nlohmann treats 15 and 15.0 as equal.
        // The text also shows any change in the order of the keys.
        QCOMPARE(encodeLabelJson(withoutId(created)), encodeLabelJson(element(expected)));
        // A string that is not a UUID parses to a null one, whose version is not Random, so the
        // next check covers both the form and the kind of the id.
        const QUuid id(QString::fromStdString(created["id"].get<std::string>()));
        QCOMPARE(id.version(), QUuid::Random);
        // The id must come first, which can't be seen in the comparison above since it was taken
        // out there.
        QCOMPARE(created.begin().key(), std::string("id"));
    }

    void timeElementIsMeasuredToItsStamp()
    {
        // The width comes from the date as it is shown, not from a stored text: YYYY-MM-DD gives
        // 10 graphemes × 24 + 6 = 246, and the height is 50 + 6 = 56. The day itself does not
        // matter, as each date in this format has ten characters.
        const Json time = createLabelElement(LabelEditAddType::time, Json::array(), {}, engine);
        QCOMPARE(encodeLabelJson(withoutId(time)),
                 encodeLabelJson(element(
                     R"({"type":"time","x":15.0,"y":15.0,"column":0,"width":246.0,"height":56.0,"locked":false,)"
                     R"("dateFormat":"YYYY-MM-DD","yearDelta":0,"monthDelta":0,"dayDelta":0,"fontSize":48.0,)"
                     R"("fontFamily":"simsun","fontColor":"000000","lineSpacing":2.0,"letterSpacing":0.0,)"
                     R"("textAlign":1,"scaleMode":true,"opacity":100})")));
    }

    // The first element is centred when there is a canvas. Later ones cascade in groups of three:
    // each step in a group goes 8 to the right and down by the height of the element before plus
    // 10, and each new group starts again at the top, 130 further right.
    void placesNewElements_data()
    {
        QTest::addColumn<LabelEditAddType>("kind");
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QVariant>("canvas");
        QTest::addColumn<QPointF>("position");
        // A new text is placed by its measured box of 614 × 58.
        QTest::newRow("first is centred")
            << LabelEditAddType::text << "[]" << QVariant(QSizeF(800, 450)) << QPointF(93, 196);
        // The text is wider than the canvas: (100 - 614) / 2 = -257 is raised to 0, while y is
        // still centred at (500 - 58) / 2 = 221.
        QTest::newRow("centring never negative")
            << LabelEditAddType::text << "[]" << QVariant(QSizeF(100, 500)) << QPointF(0, 221);
        QTest::newRow("no canvas cascades") << LabelEditAddType::text << "[]" << QVariant() << QPointF(15, 15);
        // A canvas is given, yet nothing is centred because the list already holds an element. x =
        // 15 + 8 = 23 and y = 15 + 40 + 10 = 65.
        QTest::newRow("second of a group")
            << LabelEditAddType::text << R"([{"height":40}])" << QVariant(QSizeF(600, 450)) << QPointF(23, 65);
        // An element without a height, or a null in place of an element, counts as 24 high, so
        // each one moves the next down by 24 + 10 = 34. x = 15 + 2 × 8 = 31.
        QTest::newRow("third, absent and null heights")
            << LabelEditAddType::text << R"([{},null])" << QVariant(QSizeF(600, 450)) << QPointF(31, 15 + 34 + 34);
        // Index 4 is the second place of the second group, so x = 15 + 130 + 8 = 153. Only element
        // 3 adds to y, 15 + 100.5 + 10 = 125.5; the three elements of the first group don't count.
        QTest::newRow("fifth starts with element 3")
            << LabelEditAddType::text << R"([{},{},{},{"height":100.5}])" << QVariant() << QPointF(153, 125.5);
        // The table is sized before it is placed: half of 600 × 450 is 300 × 225, so x = (600 -
        // 300) / 2 = 150 and y = (450 - 225) / 2 = 112.5.
        QTest::newRow("table on 40x30 is half the canvas")
            << LabelEditAddType::form << "[]" << QVariant(QSizeF(600, 450)) << QPointF(150, 112.5);
    }
    void placesNewElements()
    {
        QFETCH(LabelEditAddType, kind);
        QFETCH(QString, elements);
        QFETCH(QVariant, canvas);
        QFETCH(QPointF, position);
        NewLabelElementOptions options;
        // An invalid variant stands for \"no canvas\" and leaves both options at their defaults,
        // which is what makes those rows cascade.
        if (canvas.isValid()) {
            options.canvasWidth = canvas.toSizeF().width();
            options.canvasHeight = canvas.toSizeF().height();
        }
        const Json created = createLabelElement(kind, element(elements), options, engine);
        QCOMPARE(QPointF(created["x"].get<double>(), created["y"].get<double>()), position);
    }

    void tableTakesHalfTheCanvas()
    {
        // A label of 40 × 30 without a stored fit gives 15 canvas units for each unit of label
        // size: 40 × 15 = 600 and 30 × 15 = 450. This is the canvas the last placement row passes
        // by hand.
        const auto canvas = labelCanvasSizeForNewElement(element(R"({"width":40.0,"height":30.0})"));
        QCOMPARE(canvas, std::optional<QSizeF>(QSizeF(600, 450)));
        NewLabelElementOptions options;
        options.canvasWidth = canvas->width();
        options.canvasHeight = canvas->height();
        const Json table = createLabelElement(LabelEditAddType::form, Json::array(), options, engine);
        QCOMPARE(table["width"].get<double>(), 300.0);
        QCOMPARE(table["height"].get<double>(), 225.0);
        // The cells share out the new box, not the default one: 300 / 2 = 150 wide and 225 / 2 =
        // 112.5 high.
        QCOMPARE(table["tableCellWidth"].get<double>(), 150.0);
        QCOMPARE(table["tableCellHeight"].get<double>(), 112.5);
    }

    // One options object is changed from step to step, so the order matters: each later case keeps
    // the path and the initial width of 180 set at the start. Only the height tells the cases
    // apart, since 180 is also the default width.
    void imageBoxFromInitialSizeUnlessSticker()
    {
        NewLabelElementOptions options;
        options.picturePath = QStringLiteral("/tmp/a.png");
        options.imageInitialWidth = 180.0;
        options.imageInitialHeight = 45.0;
        const Json image = createLabelElement(LabelEditAddType::image, Json::array(), options, engine);
        QCOMPARE(image["width"].get<double>(), 180.0);
        QCOMPARE(image["height"].get<double>(), 45.0);
        QCOMPARE(image["imagePath"].get<std::string>(), "/tmp/a.png");
        // A plain picture has no isSticker key at all, not one set to false.
        QVERIFY(!image.contains("isSticker"));
        options.isSticker = true;
        const Json sticker = createLabelElement(LabelEditAddType::image, Json::array(), options, engine);
        // A sticker ignores the initial height of 45 and takes the default square.
        QCOMPARE(sticker["height"].get<double>(), 180.0);
        // Members keep the order in which they were added, so back() is the value of the last key:
        // isSticker is written after all others.
        QCOMPARE(sticker.back(), Json(true));
        options.isSticker = false;
        // A height of zero is no usable size and falls back to the default 180, though the width
        // is valid.
        options.imageInitialHeight = 0.0;
        QCOMPARE(createLabelElement(LabelEditAddType::image, Json::array(), options, engine)["height"].get<double>(),
                 180.0);
    }

    void canvasSizeUsesTheStoredFit_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariant>("size");
        QTest::newRow("fit 1 when absent") << R"({"width":40,"height":30})" << QVariant(QSizeF(600, 450));
        // The single fit scales both axes: 600 × 0.5 = 300 and 450 × 0.5 = 225.
        QTest::newRow("one fit for both")
            << R"({"width":40,"height":30,"_editorFitScale":0.5})" << QVariant(QSizeF(300, 225));
        // The width has its own fit, which wins over the shared one: 600 × 0.2 = 120. The height
        // has none and keeps the shared fit: 450 × 0.5 = 225.
        QTest::newRow("fit per axis") << R"({"width":40,"height":30,"_editorFitScale":0.5,"_editorFitScaleW":0.2})"
                                      << QVariant(QSizeF(120, 225));
        // A tiny fit is used as it is: 600 × 0.001 = 0.6 and 450 × 0.001 = 0.45.
        QTest::newRow("no floor on the fit")
            << R"({"width":40,"height":30,"_editorFitScale":0.001})" << QVariant(QSizeF(0.6, 0.45));
        // One missing side is enough for no canvas at all, and a new element would then cascade.
        QTest::newRow("no width") << R"({"height":30})" << QVariant();
    }
    void canvasSizeUsesTheStoredFit()
    {
        QFETCH(QString, label);
        QFETCH(QVariant, size);
        const auto canvas = labelCanvasSizeForNewElement(element(label));
        // Presence is compared first, so a row that expects no size fails here if one is returned;
        // the values are compared only when there is one.
        QCOMPARE(canvas.has_value(), size.isValid());
        if (canvas)
            QCOMPARE(*canvas, size.toSizeF());
    }

    void wrongElementListIsAnError()
    {
        // The list must be an array; an object is refused and not taken as an empty list.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 createLabelElement(LabelEditAddType::text, element(R"({"a":1})"), {}, engine));
        // The new element would be third, so the height of the second is needed to place it. A
        // text in that spot is an error, whereas an absent or null height gets the default.
        QVERIFY_THROWS_EXCEPTION(
            LabelDataTypeError,
            createLabelElement(LabelEditAddType::text, element(R"([{},{"height":"tall"}])"), {}, engine));
    }

    void sizePresetFilters()
    {
        QCOMPARE(labelSizePresets().size(), 10);
        QCOMPARE(labelSizePresets().first(), QString("40x30mm"));
        QCOMPARE(labelSizePresetToFilterPair("50x120mm"), std::optional<QString>("50,120"));
        // Well formed but not among the presets, so there is no pair: the name is looked up and
        // not just parsed.
        QVERIFY(!labelSizePresetToFilterPair("45x45mm"));
        // Unknown names are left out without leaving an empty part between the semicolons, and the
        // known ones keep their order.
        QCOMPARE(buildLabelSizeFilterQuery({"40x30mm", "45x45mm", "50x80mm"}), QString("40,30;50,80"));
        QCOMPARE(buildLabelSizeFilterQuery({}), QString());
    }

    void insertedPictureSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("size");
        // Returns the full path of the written file. The file object is closed on leaving the
        // lambda, so the bytes are on disk before a row reads them.
        auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(_pictures.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        // The longer side becomes 180 and the other keeps the ratio: 400 × 100 gives 180 × 45. The
        // blanks around the path must be trimmed, or the file would not be found.
        QTest::newRow("wide file") << "  " + write("wide.png", png(400, 100)) + " " << QVariant(QSizeF(180, 45));
        // Small pictures are enlarged by the same rule: 10 × 40 is scaled by 4.5 to 45 × 180.
        QTest::newRow("tall data address")
            << "data:image/png;base64," + QString::fromLatin1(png(10, 40).toBase64()) << QVariant(QSizeF(45, 180));
        QTest::newRow("data address without comma") << "data:image/png;base64" << QVariant();
        QTest::newRow("data address of bad base64") << "data:image/png;base64,@@@" << QVariant();
        // A web address gives no size, the same answer as for a file that can't be read or
        // decoded.
        QTest::newRow("web address") << "https://example.invalid/a.png" << QVariant();
        QTest::newRow("undecodable file") << write("bad.png", "not a picture") << QVariant();
        QTest::newRow("empty file") << write("empty.png", "") << QVariant();
        QTest::newRow("missing file") << _pictures.filePath("missing.png") << QVariant();
        QTest::newRow("empty path") << "  " << QVariant();
    }
    void insertedPictureSize()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, size);
        // result() blocks this thread until the value is there, so the measuring must not depend
        // on this thread's event loop. The callback is left empty because only the value of the
        // future is checked.
        const std::optional<QSizeF> measured = decodeLabelInsertImageLogicalSize(path, this, [](const std::optional<QSizeF> &) {}).result();
        QCOMPARE(measured.has_value(), size.isValid());
        if (measured)
            QCOMPARE(*measured, size.toSizeF());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelElementFactory)
#include "test_label_element_factory.moc"
