/*
 * Checks the patch functions of the properties panel on bare JSON elements, with no form or page
 * involved. A case pairs an element with a rule, a callable that edits it in place, and the runner
 * compares the whole result with the expected JSON. Table layout goes through a data-driven test
 * instead, which turns each row into a change struct with only the named fields set. The font,
 * table style and grid tests call the patch functions directly, because they look at single keys,
 * at cell overrides or at the effect of one command after another.
 */
#include "editor/label_panel_code_rules.h"
#include "editor/label_panel_shape_rules.h"
#include "editor/label_panel_table_rules.h"
#include "editor/label_panel_text_rules.h"
#include "model/fake_text_engine.h"
#include "model/label_table_data.h"
#include "support/json_text.h"
#include "support/test_main.h"

#include <QtTest>

#include <functional>

namespace {

using Rule = std::function<void(Json &element)>;

// One element, one patch and the full result. Since the result is compared whole, a key the patch
// should have left alone fails the case just as a wrong value does.
struct PatchCase {
    // Shown with the patched element's dump when the case fails, so it should tell the cases of
    // one list apart.
    const char *name;
    const char *element;
    // Edits the decoded element in place. It runs later than the list is built, so whatever it
    // captures must be held by value or outlive the list.
    Rule rule;
    // The element afterwards, in full, keys in order.
    const char *expected;
};

// Two by two, cells (0,0) and (0,1) merged into one region anchored at (0,0).
const char *mergedTable = R"({"id":"t","type":"table","tableRows":2,"tableCols":2,"width":120.0,"height":60.0,
    "tableCellContents":[["ab",""],["c","d"]],"tableCellRowSpan":[[1,1],[1,1]],"tableCellColSpan":[[2,0],[1,1]]})";

// Decodes a fresh element and sets top-level keys on it. A key already present is replaced, a new
// one is added; nothing is merged below the top level, so a table array has to be given whole.
Json withKeys(const char *json, const Json &keys)
{
    Json element = decodeLabelJson(json);
    for (const auto &[key, value] : keys.items())
        element[key] = value;
    return element;
}

} // namespace

// The patches the properties panel makes of shapes, images, stickers and tables, and the texts that do not
// read as numbers, from the typed values their forms report.
class TestLabelPanelPatches : public QObject {
    Q_OBJECT
private:
    // Decodes each element anew, so no case sees another's patch. A failed check returns from this
    // function, which skips the remaining cases of the list.
    void runCases(const QList<PatchCase> &cases)
    {
        for (const PatchCase &patch : cases) {
            Json element = decodeLabelJson(patch.element);
            patch.rule(element);
            // Comparing dumps rather than values makes key order and number kind count: 45 and
            // 45.0 differ here. The expected text passes through the same decoder as the element,
            // so both sides get the same treatment before the comparison.
            QVERIFY2(element.dump() == decodeLabelJson(patch.expected).dump(),
                     qPrintable(QString::fromLatin1(patch.name) + ": " + QString::fromStdString(element.dump())));
        }
    }

private Q_SLOTS:
    void shapeFieldsAndLineLength()
    {
        // None: the field's text did not read as a number.
        const auto number = [](PanelShapeNumber field, std::optional<double> typed, double fit = 1.0) {
            // Captures by value, because the returned rule runs after this factory's arguments are
            // gone. The last argument is the pixels for one millimetre: 3 mm at fit 1 gives 3 × 15
            // = 45, and 0.4 mm at fit 0.5 gives 0.4 × 7.5 = 3. Rotation is handed the same scale
            // but must ignore it, so 45 stays 45 at either fit.
            return [=](Json &e) { panelShapeNumber(e, field, typed, 15.0 * fit); };
        };
        // The stored width is the typed length in pixels plus 16: 10 mm gives 150 + 16 = 166 at
        // fit 1 and 75 + 16 = 91 at fit 0.5. An entry that did not read counts as 1 mm, hence 15 +
        // 16 = 31. The patch applies to lines alone; a rectangle or a shape without a shapeType
        // keeps its 80.
        const auto length = [](std::optional<double> typed, double fit) {
            return [=](Json &e) { panelLineLength(e, typed, 15.0 * fit); };
        };
        const char *line = R"({"type":"shape","shapeType":"line","width":80.0})";
        // An unreadable number still writes a value, and which one depends on the field: 2.0 for
        // the stroke, 0.0 for the corner radius and the rotation.
        runCases({
            // Stroke width and corner radius are typed in millimetres and stored in pixels at 15 × fit a mm.
            {"stroke", line, number(PanelShapeNumber::strokeWidth, 3),
             R"({"type":"shape","shapeType":"line","width":80.0,"strokeWidth":45.0})"},
            {"stroke at fit 0.5", line, number(PanelShapeNumber::strokeWidth, 0.4, 0.5),
             R"({"type":"shape","shapeType":"line","width":80.0,"strokeWidth":3.0})"},
            {"stroke not a number", line, number(PanelShapeNumber::strokeWidth, std::nullopt),
             R"({"type":"shape","shapeType":"line","width":80.0,"strokeWidth":2.0})"},
            {"corner at fit 0.78", R"({"type":"shape","shapeType":"rect"})",
             number(PanelShapeNumber::cornerRadius, 2, 0.78),
             R"({"type":"shape","shapeType":"rect","cornerRadius":23.400000000000002})"},
            {"rotation", line, number(PanelShapeNumber::rotation, 45),
             R"({"type":"shape","shapeType":"line","width":80.0,"rotation":45.0})"},
            {"rotation at fit 0.5", line, number(PanelShapeNumber::rotation, 45, 0.5),
             R"({"type":"shape","shapeType":"line","width":80.0,"rotation":45.0})"},
            {"rotation not a number", line, number(PanelShapeNumber::rotation, std::nullopt),
             R"({"type":"shape","shapeType":"line","width":80.0,"rotation":0.0})"},
            {"corner empty", line, number(PanelShapeNumber::cornerRadius, std::nullopt),
             R"({"type":"shape","shapeType":"line","width":80.0,"cornerRadius":0.0})"},
            {"length at fit 1", line, length(10, 1.0), R"({"type":"shape","shapeType":"line","width":166.0})"},
            {"length at fit 0.5", line, length(10, 0.5), R"({"type":"shape","shapeType":"line","width":91.0})"},
            {"length empty", line, length(std::nullopt, 1.0), R"({"type":"shape","shapeType":"line","width":31.0})"},
            {"length of a rectangle", R"({"type":"shape","shapeType":"rect","width":80.0})", length(10, 1.0),
             R"({"type":"shape","shapeType":"rect","width":80.0})"},
            {"length of an unnamed shape", R"({"type":"shape","width":80.0})", length(10, 1.0),
             R"({"type":"shape","width":80.0})"},
            {"line style", line, [](Json &e) { panelShapeChoice(e, "lineStyle", QStringLiteral("dashed")); },
             R"({"type":"shape","shapeType":"line","width":80.0,"lineStyle":"dashed"})"},
        });
    }

    void imageAndSticker()
    {
        // The fraction becomes a whole percentage, with halves rounded up: 0.125 is 12.5 and
        // stores 13, 0.005 is 0.5 and stores 1. It is stored as an integer, which the dump
        // comparison would tell from 13.0. Zero is written as 0 and does not drop the key.
        const auto opacity = [](double value) { return [=](Json &e) { panelStickerOpacity(e, value); }; };
        // The brightness case reports all three image values at once. The contrast already present
        // is overwritten where it stands, and the two new keys follow it.
        runCases({
            {"brightness", R"({"type":"image","imageContrast":0.2})",
             [](Json &e) { panelImageBcs(e, 0.7, 0.5, 0.5); },
             R"({"type":"image","imageContrast":0.5,"imageBrightness":0.7,"imageSaturation":0.5})"},
            {"an eighth", R"({"type":"image"})", opacity(0.125), R"({"type":"image","opacity":13})"},
            {"whole", R"({"type":"image"})", opacity(1.0), R"({"type":"image","opacity":100})"},
            {"none", R"({"type":"image","opacity":50})", opacity(0.0), R"({"type":"image","opacity":0})"},
            {"half a percent", R"({"type":"image"})", opacity(0.005), R"({"type":"image","opacity":1})"},
        });
    }

    // A size entry that did not read: text keeps its size, time, serial number and codes store none.
    void unreadableFontSizes()
    {
        static const FakeTextEngine engine;
        // The first part, left empty, means no change there; the second is present but holds no
        // number, which is how a size that did not read arrives. An absent size entry would be a
        // different report.
        const LabelFontRow::Change size{std::nullopt, NumberEntry{}};
        for (const char *type : {"time", "serial_number", "barcode", "qrcode"}) {
            Json element = Json{{"type", type}, {"fontSize", 20.0}, {"width", 100.0}, {"height", 40.0}};
            // Sends barcode and qrcode to the code patch, and time and serial_number to the text
            // patch.
            if (QByteArray(type).endsWith("code"))
                panelCodeFont(element, size, engine);
            else
                panelTextFont(element, size, engine);
            // Indexing a missing key yields null, so this holds both for a size stored as null and
            // for one removed.
            QVERIFY2(element["fontSize"].is_null(), type);
        }
        Json text = decodeLabelJson(R"({"type":"text","content":"ab","fontSize":20.0})");
        panelTextFont(text, size, engine);
        QCOMPARE(text["fontSize"].get<double>(), 20.0);
        Json bare = decodeLabelJson(R"({"type":"text","content":"ab"})");
        panelTextFont(bare, size, engine);
        // With no earlier size to keep, text falls back to 14 and writes it; reading a null as a
        // number would fail here.
        QCOMPARE(bare["fontSize"].get<double>(), 14.0);
    }

    void tableTextStyleGoesToTheTableOrTheSelectedAnchors()
    {
        // Only the first flag is on, the one that ends up as fontWeight.
        const LabelStyleRow::Change bold{true, false, 0, false};
        // No cell selected: the table itself.
        Json table = decodeLabelJson(mergedTable);
        // The style lands on the table's own keys, and none of the four cells may gain an override
        // from it.
        panelTableStyle(table, bold);
        QCOMPARE(table["fontWeight"], Json(true));
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                QVERIFY(!tableReadCellTextStyleOverride(table, row, col));
        // Both cells of the merged region: one override, on its anchor.
        Json selected = withKeys(mergedTable, {{"tableCellSelection", Json::parse("[[0,0],[0,1]]")}});
        // The selection names both the anchor (0,0) and the covered cell (0,1), whose column span
        // of 0 marks it as covered. The table's own fontWeight must stay absent.
        panelTableStyle(selected, bold);
        QVERIFY(!selected.contains("fontWeight"));
        QCOMPARE((*tableReadCellTextStyleOverride(selected, 0, 0))["fontWeight"], Json(true));
        // The covered cell may have an override object or none; what matters is that the weight is
        // not in it.
        QVERIFY(!tableReadCellTextStyleOverride(selected, 0, 1) ||
                !tableReadCellTextStyleOverride(selected, 0, 1)->contains("fontWeight"));
        // Spread on a cell: alignment and scale mode, the letter spacing kept.
        Json cell = withKeys(mergedTable, {{"tableCellSelection", Json::parse("[[1,1]]")},
                                           {"tableCellTextStyle", Json::parse(R"([[{},{}],[{},{"letterSpacing":4.0}]])")}});
        // Unlike spread on a text element, which resets letterSpacing to 0, the cell's 4.0
        // survives and the new keys are added after it.
        panelTableTextAlign(cell, 3);
        QCOMPARE(tableReadCellTextStyleOverride(cell, 1, 1)->dump(),
                 std::string(R"({"letterSpacing":4.0,"textAlign":3,"scaleMode":false})"));
        // A size entry that did not read stores 14.
        Json sized = decodeLabelJson(mergedTable);
        panelTableFont(sized, {std::nullopt, NumberEntry{}});
        // The dump also fixes the kind: an integer 14 would print without the decimal.
        QCOMPARE(sized["fontSize"].dump(), std::string("14.0"));
    }

    void tableLayout_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("expected");
        // Starts with the top row merged and a cell height of 30, so 2 × 30 gives the height of
        // 60.
        const QString twoByTwo = R"({"type":"table","tableRows":2,"tableCols":2,"tableCellHeight":30.0,
            "width":120.0,"height":60.0,"tableCellContents":[["a","b"],["c","d"]],
            "tableCellRowSpan":[[1,1],[1,1]],"tableCellColSpan":[[2,0],[1,1]]})";
        // The height follows the row count, 3 × 30 = 90. The new row gets empty texts, and the
        // merge in the top row is dissolved: its spans 2,0 become 1,1.
        QTest::newRow("three rows") << twoByTwo << R"({"rows":3})"
                                    << R"({"tableRows":3,"height":90.0,"tableCellContents":[["a","b"],["c","d"],["",""]],
                                          "tableCellColSpan":[[1,1],[1,1],[1,1]]})";
        // Without a stored cell height there is nothing to multiply, so the table keeps its 60 and
        // the three rows share it.
        QTest::newRow("three rows, no cell height")
            << R"({"type":"table","tableRows":2,"tableCols":2,"width":120.0,"height":60.0})" << R"({"rows":3})"
            << R"({"tableRows":3,"height":60.0})";
        // A typed cell width evens out the column weights and sets the table width from the column
        // count, 3 × 60 = 180.
        QTest::newRow("cell width") << R"({"type":"table","tableCols":3,"tableRows":1,"width":100.0,"height":30.0,
                                          "tableColWeights":[2.0,1.0,1.0]})"
                                    << R"({"cellWidth":60.0})"
                                    << R"({"tableCellWidth":60.0,"tableColWeights":[1.0,1.0,1.0],"width":180.0})";
        // Both changes count together: the new row count is used with the new cell height, 4 × 10
        // = 40, not with the old 30.
        QTest::newRow("new rows and cell height") << twoByTwo << R"({"rows":4,"cellHeight":10.0})"
                                                  << R"({"tableRowWeights":[1.0,1.0,1.0,1.0],"height":40.0})";
        QTest::newRow("border only") << twoByTwo << R"({"border":2.0})"
                                     << R"({"tableBorderWidth":2.0,"width":120.0,"height":60.0})";
    }

    void tableLayout()
    {
        QFETCH(QString, table);
        QFETCH(QString, layout);
        QFETCH(QString, expected);
        const Json given = decodeLabelJson(layout.toStdString());
        // Fields not named in the row's layout stay unset, which tells the patch that the user did
        // not touch them.
        TableLabelSettingsForm::LayoutChange change;
        if (given.contains("border"))
            change.tableBorderWidth = given["border"].get<double>();
        if (given.contains("rows"))
            change.tableRows = given["rows"].get<int>();
        if (given.contains("cellWidth"))
            change.tableCellWidth = given["cellWidth"].get<double>();
        if (given.contains("cellHeight"))
            change.tableCellHeight = given["cellHeight"].get<double>();
        Json element = decodeLabelJson(table.toStdString());
        panelTableLayout(element, change);
        const Json written = decodeLabelJson(expected.toStdString());
        // Only the listed keys are checked, so a row may leave out what else the patch writes. A
        // key that is missing reads as null and fails against its expected value.
        for (const auto &[key, value] : written.items())
            QVERIFY2(element[key] == value, qPrintable(QString::fromStdString(key + ": " + element[key].dump())));
    }

    void tableGridCommands()
    {
        // Text without a selected cell changes nothing.
        Json table = decodeLabelJson(mergedTable);
        // A full copy, since the command edits the table in place.
        const Json before = table;
        panelTableCellText(table, QStringLiteral("new"));
        QCOMPARE(table["tableCellContents"], before["tableCellContents"]);
        // Merge the bottom row; split it back.
        Json row = withKeys(mergedTable, {{"tableCellSelection", Json::parse("[[1,0],[1,1]]")}});
        // The texts of the region are joined in its anchor, "c" and "d" to "cd", the covered cell
        // is emptied and the selection shrinks to the anchor.
        panelTableMerge(row);
        QCOMPARE(row["tableCellContents"][1], Json::parse(R"(["cd",""])"));
        QCOMPARE(row["tableCellSelection"], Json::parse("[[1,0]]"));
        // Works on the selection the merge left behind, so the order of the two commands matters.
        // The spans return to 1,1, but the joined text stays in the first cell.
        panelTableSplit(row);
        QCOMPARE(row["tableCellColSpan"][1], Json::parse("[1,1]"));
        QCOMPARE(row["tableCellContents"][1], Json::parse(R"(["cd",""])"));
    }
};

// The generated meta-object code is included below the class because Q_OBJECT stands in a source
// file here, and that code needs the full class definition.
QEMBRA_TEST_MAIN(TestLabelPanelPatches)
#include "test_label_panel_patches.moc"
