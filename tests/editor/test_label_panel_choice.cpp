/*
 * Checks which form the properties panel shows for a selection, and under which key.
 * chooseLabelPanelForm is first called on its own with a label, the selected ids and the page id;
 * the same selection is then made on a real page, whose panel must build the chosen form under the
 * same key. Label settings are the fallback when no other form fits. A label key of the wrong type
 * makes the direct call throw, while the page logs a warning and shows the fallback.
 */
#include "helper_panel.h"

#include "editor/label_panel_choice.h"
#include "forms/code_label_settings_form.h"
#include "forms/image_label_settings_form.h"
#include "forms/label_settings_form.h"
#include "forms/serial_number_label_settings_form.h"
#include "forms/shape_label_settings_form.h"
#include "forms/sticker_label_settings_form.h"
#include "forms/table_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "forms/time_label_settings_form.h"

#include "support/test_main.h"

#include <QtTest>

// Lets the test tables hold the enum in a column. The macro has to stand outside the namespace and
// before the first use of the type in addColumn.
Q_DECLARE_METATYPE(LabelPanelForm)

namespace {

// Every kind of element once, and a few twice.
const char *mixedLabel = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"r","type":"rect","x":10.0,"y":10.0,"width":40.0,"height":20.0},
    {"id":"u","type":"sparkle","x":10.0,"y":10.0,"width":40.0,"height":20.0},
    {"id":"t1","type":"text","content":"one","textAlign":1,"x":10.0,"y":40.0,"width":80.0,"height":24.0},
    {"id":"t2","type":"text","content":"two","x":10.0,"y":80.0,"width":80.0,"height":24.0},
    {"id":"l","type":"shape","shapeType":"line","strokeWidth":3.0,"x":200.0,"y":10.0,"width":80.0,"height":10.0},
    {"id":"q","type":"shape","x":200.0,"y":40.0,"width":80.0,"height":40.0},
    {"id":"c","type":"shape","shapeType":"circle","strokeWidth":1.5,"x":200.0,"y":90.0,"width":40.0,"height":40.0},
    {"id":"s","type":"image","isSticker":true,"x":300.0,"y":10.0,"width":40.0,"height":40.0},
    {"id":"i","type":"image","isSticker":"true","x":300.0,"y":60.0,"width":40.0,"height":40.0},
    {"id":"b","type":"barcode","content":"123","barcodeType":"code128","x":10.0,"y":120.0,"width":120.0,"height":40.0},
    {"id":"qr","type":"qrcode","content":"x","x":150.0,"y":120.0,"width":60.0,"height":60.0},
    {"id":"tm","type":"time","dateFormat":"YYYY-MM-DD","x":10.0,"y":170.0,"width":100.0,"height":24.0},
    {"id":"sn","type":"serial_number","content":"A01","x":10.0,"y":200.0,"width":100.0,"height":24.0},
    {"id":"tb","type":"table","tableRows":2,"tableCols":2,"x":300.0,"y":120.0,"width":120.0,"height":60.0},
    {"id":"ts","type":"table","tableRows":2,"tableCols":2,"tableCellSelection":[[0,1],[0,0]],
     "x":300.0,"y":200.0,"width":120.0,"height":60.0},
    {"type":"text","content":"nameless","x":10.0,"y":230.0,"width":80.0,"height":24.0}]})";

// The ids go in one by one in list order, so a row such as gone, l puts the stale id in first.
ElementIdSet idsOf(const QStringList &ids)
{
    ElementIdSet set;
    for (const QString &id : ids)
        set.insert(id);
    return set;
}

// The form the panel builds for a choice.
const QMetaObject *builtFormOf(LabelPanelForm form)
{
    // There is no default case, so a compiler with switch warnings on can point at an enumerator
    // added later without a form here.
    switch (form) {
    case LabelPanelForm::labelSettings: return &LabelSettingsForm::staticMetaObject;
    case LabelPanelForm::text: return &TextLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::barcode: return &BarcodeLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::qrCode: return &QrCodeLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::time: return &TimeLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::serialNumber: return &SerialNumberLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::shape: return &ShapeLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::image: return &ImageLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::sticker: return &StickerLabelSettingsForm::staticMetaObject;
    case LabelPanelForm::table: return &TableLabelSettingsForm::staticMetaObject;
    }
    // Reached only by a value outside the cases above. The comparison with the panel's form then
    // fails, since an existing form has a meta-object.
    return nullptr;
}

} // namespace

// Which form the properties panel shows for a selection, with what key, on a real page.
class TestLabelPanelChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The word page in the key column is replaced by the page's id, which is known only once the
    // page is built. In the other keys null marks a value that the element does not set.
    void formAndKeyFollowTheSelection_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<LabelPanelForm>("form");
        QTest::addColumn<QString>("key");
        const LabelPanelForm settings = LabelPanelForm::labelSettings;
        QTest::newRow("nothing") << QStringList{} << settings << "page";
        // Type rect is not type shape: like the unknown sparkle, it has no form of its own.
        QTest::newRow("rect") << QStringList{"r"} << settings << "page";
        QTest::newRow("unknown type") << QStringList{"u"} << settings << "page";
        QTest::newRow("stale id") << QStringList{"gone"} << settings << "page";
        // One common type is not enough for a shared form: two texts fall back to the label
        // settings, while the three shapes below share a form.
        QTest::newRow("two texts") << QStringList{"t1", "t2"} << settings << "page";
        QTest::newRow("shape and text") << QStringList{"l", "t1"} << settings << "page";
        // Shape l exists, but the stale id before it is enough to turn the whole selection back to
        // the label settings.
        QTest::newRow("first of two shapes stale") << QStringList{"gone", "l"} << settings << "page";
        QTest::newRow("text") << QStringList{"t1"} << LabelPanelForm::text << "t1-1-null-null-null-null-null-null";
        // An element without an id goes by its place in the list, counted from 0. The nameless
        // text is the sixteenth element, hence 15.
        QTest::newRow("text without id") << QStringList{"15"} << LabelPanelForm::text
                                         << "15-null-null-null-null-null-null-null";
        QTest::newRow("barcode") << QStringList{"b"} << LabelPanelForm::barcode
                                 << "b-code128-null-null-null-null-null-null-null-null-null";
        QTest::newRow("2-D code") << QStringList{"qr"} << LabelPanelForm::qrCode
                                  << "qr-null-null-null-null-null-null-null-null-null-null-null";
        // The date format goes in with its own hyphens, so a key can be compared as a whole but
        // not split at the hyphens.
        QTest::newRow("time") << QStringList{"tm"} << LabelPanelForm::time
                              << "tm-YYYY-MM-DD-null-null-null-null-null-null-null-null-null-null-null-null-null";
        QTest::newRow("serial number") << QStringList{"sn"} << LabelPanelForm::serialNumber << "sn";
        // The key holds the first shape's id and type, the smallest stroke width, the first
        // shape's width and then the selected ids. The stroke widths are 3.0 for l, 2.0 by default
        // for q and 1.5 for c, so 1.5 goes in.
        QTest::newRow("three shapes") << QStringList{"l", "q", "c"} << LabelPanelForm::shape
                                      << "l-line-null-null-1.5-null-80.0-null-l-q-c";
        // Shape q sets neither shapeType nor strokeWidth. The key keeps null for the type but
        // takes the default 2.0 for the stroke.
        QTest::newRow("one shape") << QStringList{"q"} << LabelPanelForm::shape
                                   << "q-null-null-null-2.0-null-80.0-null-q";
        QTest::newRow("sticker") << QStringList{"s"} << LabelPanelForm::sticker << "s";
        // The boolean true makes an image a sticker; the text "true" does not, so element i gets
        // the image form.
        QTest::newRow("isSticker as text") << QStringList{"i"} << LabelPanelForm::image << "i";
        QTest::newRow("table") << QStringList{"tb"} << LabelPanelForm::table << "table-tb-none";
        // The label lists the cells as [0,1], [0,0], and the key has them sorted, so the order in
        // which cells are listed does not change it.
        QTest::newRow("table with cells") << QStringList{"ts"} << LabelPanelForm::table << "table-ts-0_0+0_1";
    }

    void formAndKeyFollowTheSelection()
    {
        QFETCH(QStringList, selected);
        QFETCH(LabelPanelForm, form);
        QFETCH(QString, key);
        PanelPage page(decodeLabelJson(mixedLabel));
        const QString expectedKey = key == QLatin1String("page") ? page.pageId : key;
        // This copy is compared with the stored label at the end, to prove that showing a form
        // writes nothing.
        const Json before = page.stored();
        const LabelPanelChoice choice = chooseLabelPanelForm(before, idsOf(selected), page.pageId);
        QCOMPARE(choice.form, form);
        QCOMPARE(choice.key, expectedKey);
        // The page shows it: a selection change rebuilds the panel, never the page.
        QWidget *canvas = &page.canvas();
        page.select(idsOf(selected));
        QVERIFY(page.panel().form());
        // Meta-objects are compared by address, so the form must be of exactly this class; a
        // subclass with its own meta-object would not pass.
        QCOMPARE(page.panel().form()->metaObject(), builtFormOf(form));
        QCOMPARE(page.panel().formKey(), expectedKey);
        QCOMPARE(&page.canvas(), canvas);
        QCOMPARE(page.stored(), before);
        QCOMPARE(page.steps(), 0);
    }

    void theShapeFormSumsUpEveryShapeInSelectionOrder()
    {
        const Json label = decodeLabelJson(mixedLabel);
        const LabelPanelChoice choice = chooseLabelPanelForm(label, {"l", "q", "c"}, QStringLiteral("page"));
        // Shape q has no shapeType and counts as rect here, although its key shows null.
        QCOMPARE(choice.selectedShapeTypes, (QStringList{"line", "rect", "circle"}));
        QCOMPARE(choice.smallestStrokeWidth, 1.5);
        QCOMPARE(readText(*choice.element, "id"), QStringLiteral("l"));
        // The element is the first shape with its own stroke width of 3.0. The smallest width,
        // 1.5, is reported beside it and not written into it.
        QCOMPARE((*choice.element)["strokeWidth"].get<double>(), 3.0);
        QVERIFY(!choice.element->contains("missing"));
        const LabelPanelChoice alone = chooseLabelPanelForm(label, {"q"}, QStringLiteral("page"));
        QCOMPARE(alone.selectedShapeTypes, QStringList{"rect"});
        QCOMPARE(alone.smallestStrokeWidth, 2.0);
    }

    // The rows give one key a value of the wrong type. A key that is absent is another matter: it
    // gets a default, as with the stroke width of shape q.
    void damagedKeysRaiseAndThePanelShowsTheLabel_data()
    {
        QTest::addColumn<QString>("element");
        // What the page says of the damage: the canvas as it draws or selects, the panel as it chooses.
        QTest::addColumn<QStringList>("warnings");
        // A bad type is reported when the canvas takes the selection, the two shape keys below
        // when it draws the element, so the first warning differs between the rows.
        QTest::newRow("type") << R"({"id":"x","type":7})"
                              << QStringList{
                                     R"([LabelPreviewWidget] selection not taken: label key "type" is not a text)",
                                     R"([QBLabelPage] properties panel refused: label key "type" is not a text)"};
        QTest::newRow("shapeType")
            << R"({"id":"x","type":"shape","shapeType":false})"
            << QStringList{R"([LabelElementPaint] skipped element: label key "shapeType" is not a text)",
                           R"([QBLabelPage] properties panel refused: label key "shapeType" is not a text)"};
        QTest::newRow("strokeWidth")
            << R"({"id":"x","type":"shape","strokeWidth":"wide"})"
            << QStringList{R"([LabelElementPaint] skipped element: label key "strokeWidth" is not a number)",
                           R"([QBLabelPage] properties panel refused: label key "strokeWidth" is not a number)"};
    }

    // The same damage has two outcomes. The direct call throws LabelDataTypeError, while the page
    // reports the error and still shows a usable panel.
    void damagedKeysRaiseAndThePanelShowsTheLabel()
    {
        QFETCH(QString, element);
        const Json label =
            decodeLabelJson((R"({"width":40.0,"height":30.0,"elements":[)" + element + "]}").toStdString());
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, chooseLabelPanelForm(label, {"x"}, QStringLiteral("page")));
        QFETCH(QStringList, warnings);
        // The warnings are announced before the page is built, since drawing can already raise
        // one. Qt Test fails a test when an announced message does not come, so this also proves
        // that the warnings appear.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        PanelPage page(label);
        page.select({"x"});
        QVERIFY(page.panel().labelSettingsForm());
    }
};

QEMBRA_TEST_MAIN(TestLabelPanelChoice)
#include "test_label_panel_choice.moc"
