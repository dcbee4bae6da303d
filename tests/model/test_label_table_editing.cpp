/*
 * Exercises the operations that change a table element: merging and splitting cells, setting text
 * and styles, resizing the grid, syncing its bounds and clearing selections. A test builds a map
 * from JSON text, runs one or more operations on it and compares the stored keys as text. The
 * operations take their target from the selection kept inside the element, so a test writes that
 * key before the call. Where an operation refuses or throws, the map is compared with a copy taken
 * beforehand, because a failed edit must leave nothing half done. The last cases compare whole
 * labels to tell a mere change of chosen cells from an edit.
 */
#include "helper_label_maps.h"

#include "model/label_table_editing.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

// Both contents and selection are JSON text and go into the template unquoted, so they have to be
// valid JSON lists.
static Json tableWith(int rows, int cols, const QString &contents, const QString &selection)
{
    Json element =
        jsonFrom(QStringLiteral(R"({"id":"t","type":"table","tableRows":%1,"tableCols":%2,"tableCellContents":%3,
        "tableCellSelection":%4})")
                     .arg(rows)
                     .arg(cols)
                     .arg(contents, selection));
    return element;
}

class TestLabelTableEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A merge covers the rectangle spanned by the selected cells, including cells in between that
    // are not selected. Texts within a row are joined without a separator and rows with a line
    // break; the result goes to the top left cell and the others are emptied.
    void merge_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QString>("rowSpans");
        QTest::addColumn<QString>("colSpans");
        // Only columns 0 and 2 are selected, yet the B between them is taken in, giving "ABC" with
        // a column span of 3.
        const QString abc =
            R"({"tableRows":1,"tableCols":3,"tableCellContents":[["A","B","C"]],"tableCellSelection":[[0,0],[0,2]]})";
        QTest::newRow("one row") << abc << true << R"([["ABC","",""]])"
                                 << "[[1,0,0]]"
                                 << "[[3,0,0]]";
        QTest::newRow("two by two")
            << R"({"tableCellContents":[["A","B"],["C","D"]],"tableCellSelection":[[0,0],[1,1]]})" << true
            << R"([["AB\nCD",""],["",""]])"
            << "[[2,0],[0,0]]"
            << "[[2,0],[0,0]]";
        // The empty second row still adds its line break, so the text is "A\n". The selection
        // lists the bottom right corner first, which makes no difference: the anchor is the top
        // left of the rectangle.
        QTest::newRow("empty last row") << R"({"tableCellContents":[["A"]],"tableCellSelection":[[1,1],[0,0]]})" << true
                                        << R"([["A\n",""],["",""]])"
                                        << "[[2,0],[0,0]]"
                                        << "[[2,0],[0,0]]";
        QTest::newRow("corners take in the whole grid")
            << R"({"tableRows":3,"tableCols":3,"tableCellSelection":[[0,0],[2,2]]})" << true
            << R"([["\n\n","",""],["","",""],["","",""]])"
            << "[[3,0,0],[0,0,0],[0,0,0]]"
            << "[[3,0,0],[0,0,0],[0,0,0]]";
        // The region at (0,1) is two columns wide and covers (0,2). The three rows below differ
        // only in the selection put in for the placeholder.
        const QString regionAt01 = R"({"tableRows":3,"tableCols":3,"tableCellContents":[["a","b",""],["c","d","e"]],
            "tableCellRowSpan":[[1,1,0],[1,1,1],[1,1,1]],"tableCellColSpan":[[1,2,0],[1,1,1],[1,1,1]],"tableCellSelection":%1})";
        // The cells (0,0) and (1,1) span columns 0 to 1, which would cut the region after its
        // first column, so the merge is refused.
        QTest::newRow("region crosses the border")
            << regionAt01.arg("[[0,0],[1,1]]") << false << R"([["a","b",""],["c","d","e"]])"
            << "[[1,1,0],[1,1,1],[1,1,1]]"
            << "[[1,2,0],[1,1,1],[1,1,1]]";
        // The selected cell (0,1) counts with its whole region, so the rectangle grows to columns
        // 0 to 2 and contains the region completely. Row 0 gives "ab", row 1 gives "cde".
        QTest::newRow("region taken in whole")
            << regionAt01.arg("[[0,1],[1,0]]") << true << R"([["ab\ncde","",""],["","",""],["","",""]])"
            << "[[2,0,0],[0,0,0],[1,1,1]]"
            << "[[3,0,0],[0,0,0],[1,1,1]]";
        // Both cells resolve to the same anchor, so there is nothing to join.
        QTest::newRow("two cells of one region")
            << regionAt01.arg("[[0,1],[0,2]]") << false << R"([["a","b",""],["c","d","e"]])"
            << "[[1,1,0],[1,1,1],[1,1,1]]"
            << "[[1,2,0],[1,1,1],[1,1,1]]";
        // For refused merges the slot returns before it looks at the grids, so the "null" texts
        // only fill the columns.
        QTest::newRow("single cell") << R"({"tableCellSelection":[[0,0]]})" << false << "null"
                                     << "null"
                                     << "null";
        QTest::newRow("no selection") << R"({})" << false << "null"
                                      << "null"
                                      << "null";
        // One cell outside the grid refuses the whole merge; it is not dropped in favour of the
        // rest.
        QTest::newRow("cell outside the grid") << R"({"tableCellSelection":[[0,0],[5,5]]})" << false << "null"
                                               << "null"
                                               << "null";
    }
    void merge()
    {
        QFETCH(QString, element);
        QFETCH(bool, merged);
        QFETCH(QString, contents);
        QFETCH(QString, rowSpans);
        QFETCH(QString, colSpans);
        Json map = jsonFrom(element);
        const Json before = map;
        // The query and the operation must agree on every row, since a caller may use the first to
        // decide whether to offer the second.
        QCOMPARE(tableCanMergeSelection(map), merged);
        QCOMPARE(tableTryMergeSelection(map), merged);
        if (!merged) {
            // The comparison covers a refused merge down to the missing keys: default grids must
            // not be written into the map either.
            QCOMPARE(map, before);
            return;
        }
        QCOMPARE(jsonText(map["tableCellContents"]), contents);
        QCOMPARE(jsonText(map["tableCellRowSpan"]), rowSpans);
        QCOMPARE(jsonText(map["tableCellColSpan"]), colSpans);
    }

    void mergeSelectsTheAnchorAndDropsCoveredOverrides()
    {
        // The selection joins column 1. Its anchor (0,1) becomes the sole selected cell and the
        // anchor cell, and keeps its size of 20. The covered (1,1) loses its override, while (1,0)
        // lies outside the region and keeps its 5.
        Json element = tableWith(2, 2, R"([["A","B"]])", "[[0,1],[1,1]]");
        element["tableCellTextStyle"] = jsonFrom(R"([[null,{"fontSize":20}],[{"fontSize":5},{"fontSize":30}]])");
        QVERIFY(tableTryMergeSelection(element));
        QCOMPARE(jsonText(element["tableCellSelection"]), QString("[[0,1]]"));
        QCOMPARE(jsonText(element["tableCellAnchor"]), QString("[0,1]"));
        QCOMPARE(jsonText(element["tableCellTextStyle"]), QString(R"([[null,{"fontSize":20}],[{"fontSize":5},null]])"));
    }

    // The selection mixes a plain cell with a covered one. Splitting resolves (1,1) to the region
    // at (0,0) and passes over the plain (2,2), so one merged region among the selected cells is
    // enough.
    void splitOnlyMergedRegions()
    {
        Json element =
            jsonFrom(R"({"tableRows":3,"tableCols":3,"tableCellContents":[["AB","",""],["","",""],["x","","z"]],
            "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]],
            "tableCellTextStyle":[[{"invert":true}]],"tableCellSelection":[[2,2],[1,1]]})");
        QVERIFY(tableCanSplitSelection(element));
        QVERIFY(tableTrySplitSelection(element));
        QCOMPARE(jsonText(element["tableCellRowSpan"]), QString("[[1,1,1],[1,1,1],[1,1,1]]"));
        // Splitting does not hand text back: "AB" stays in the former anchor and the freed cells
        // stay empty.
        QCOMPARE(jsonText(element["tableCellContents"]), QString(R"([["AB","",""],["","",""],["x","","z"]])"));
        QCOMPARE(jsonText(element["tableCellSelection"]), QString("[[2,2],[1,1]]"));
        // The anchor cell is taken from the first entry of the selection, even though that cell
        // was not part of the split region.
        QCOMPARE(jsonText(element["tableCellAnchor"]), QString("[2,2]"));
        QCOMPARE(jsonText(element["tableCellTextStyle"][0][0]), QString(R"({"invert":true})"));

        // With all spans at 1 the same selection has nothing to split, and the refused call must
        // not touch the map.
        const Json plain = element;
        QVERIFY(!tableCanSplitSelection(element));
        QVERIFY(!tableTrySplitSelection(element));
        QCOMPARE(element, plain);
    }

    void splitKeepsTheFormerAnchorSelected()
    {
        Json element = tableWith(2, 2, R"([["A","B"],["C","D"]])", "[[0,0],[0,1]]");
        QVERIFY(tableTryMergeSelection(element));
        // The merge left just its anchor selected, so the selection is replaced here to put a
        // plain cell ahead of the region.
        element["tableCellSelection"] = jsonFrom("[[1,1],[0,0]]");
        QVERIFY(tableTrySplitSelection(element));
        QCOMPARE(jsonText(element["tableCellContents"]), QString(R"([["AB",""],["C","D"]])"));
        QCOMPARE(jsonText(element["tableCellSelection"]), QString("[[1,1],[0,0]]"));
        QCOMPARE(jsonText(element["tableCellAnchor"]), QString("[1,1]"));
    }

    void textOfSelectedRegionsGoesToTheirAnchors()
    {
        Json element = jsonFrom(R"({"tableCellContents":[["a","b"],["c","d"]],"tableCellRowSpan":[[1,1],[1,1]],
            "tableCellColSpan":[[2,0],[1,1]],"tableCellSelection":[[0,1],[1,1],[9,9]]})");
        // (0,1) is covered by (0,0), so the text goes there and the "b" stored in the covered cell
        // stays. (1,1) is a plain cell and takes the text itself, and (9,9) lies outside the grid
        // and is ignored.
        tableSetSelectedCellsText(element, "new");
        QCOMPARE(jsonText(element["tableCellContents"]), QString(R"([["new","b"],["c","new"]])"));

        Json unselected = tableWith(2, 2, R"([["a"]])", "[]");
        const Json before = unselected;
        // Without a selection nothing is written, and the short contents grid is not even padded
        // to 2 × 2.
        tableSetSelectedCellsText(unselected, "x");
        QCOMPARE(unselected, before);
    }

    void stylePatch()
    {
        const auto setSize = [](Json &style) { style["fontSize"] = 12.0; };
        // With no cell selected the patch goes to the element's own style. Cell (0,0) still shows
        // 20 because its override wins, while (1,1) has none and picks up the new 12.
        Json whole = tableWith(2, 2, "[]", "[]");
        whole["tableCellTextStyle"] = jsonFrom(R"([[{"fontSize":20}]])");
        tablePatchTextStyleOnSelectedAnchors(whole, setSize);
        QCOMPARE(whole["fontSize"], Json(12.0));
        QCOMPARE(tableEffectiveTextStyleMapAt(whole, 0, 0)["fontSize"], Json(20));
        QCOMPARE(tableEffectiveTextStyleMapAt(whole, 1, 1)["fontSize"], Json(12.0));

        // With cells selected the patch goes into their overrides and the element gets no
        // fontSize. The existing invert flag survives, and the stray 7 is replaced by a fresh map
        // holding just the patched key.
        Json cells = tableWith(2, 2, "[]", "[[1,0],[1,1],[1,0]]");
        cells["tableCellTextStyle"] = jsonFrom(R"([[null,null],[{"invert":true},7]])");
        tablePatchTextStyleOnSelectedAnchors(cells, setSize);
        QVERIFY(!cells.contains("fontSize"));
        QCOMPARE(jsonText(cells["tableCellTextStyle"]),
                 QString(R"([[null,null],[{"invert":true,"fontSize":12.0},{"fontSize":12.0}]])"));
    }

    // The resize expects tableRows and tableCols to hold the new counts already, while the grids
    // and weights still have the old size.
    void growingDissolvesMergesAndKeepsWeights()
    {
        Json element =
            jsonFrom(R"({"type":"table","tableRows":3,"tableCols":3,"tableCellWidth":50.0,"tableCellHeight":20.0,
            "width":100.0,"height":40.0,"tableColWeights":[2.0,3.0],"tableRowWeights":[1.5,-2],
            "tableCellContents":[["AB",""],["",""]],"tableCellRowSpan":[[2,0],[0,0]],"tableCellColSpan":[[2,0],[0,0]],
            "tableCellSelection":[[0,0]],"tableCellAnchor":[0,0]})");
        tableResizeCellGridForLayout(element);
        // The merge is dissolved even though it would fit into the larger grid: all spans go back
        // to 1.
        QCOMPARE(jsonText(element["tableCellRowSpan"]), QString("[[1,1,1],[1,1,1],[1,1,1]]"));
        QCOMPARE(jsonText(element["tableCellColSpan"]), QString("[[1,1,1],[1,1,1],[1,1,1]]"));
        QCOMPARE(jsonText(element["tableCellContents"]), QString(R"([["AB","",""],["","",""],["","",""]])"));
        // Weights are carried over one by one: the columns keep 2 and 3 and the new one gets 1,
        // and the invalid row weight -2 becomes 1. The reader would instead drop a list of the
        // wrong length as a whole, so this has to happen on the old lists.
        QCOMPARE(jsonText(element["tableColWeights"]), QString("[2.0,3.0,1.0]"));
        QCOMPARE(jsonText(element["tableRowWeights"]), QString("[1.5,1.0,1.0]"));
        // The bounds follow from the cell size: 3 × 50 = 150 wide and 3 × 20 = 60 high.
        QCOMPARE(element["width"], Json(150.0));
        QCOMPARE(element["height"], Json(60.0));
        QCOMPARE(jsonText(element["tableCellSelection"]), QString("[[0,0]]"));
        QCOMPARE(jsonText(element["tableCellAnchor"]), QString("[0,0]"));
    }

    // Grids and weights are cut at the right and bottom. Of the selection, (2,2) goes and (1,1)
    // stays; the anchor cell (2,0) is outside, so its key is removed rather than moved to another
    // cell.
    void shrinkingDropsWhatLeavesTheGrid()
    {
        Json element =
            jsonFrom(R"({"type":"table","tableRows":2,"tableCols":2,"tableCellWidth":40.0,"tableCellHeight":30.0,
            "tableColWeights":[1,2,3],"tableRowWeights":[4,5,6],
            "tableCellContents":[["a","b","c"],["d","e","f"],["g","h","i"]],
            "tableCellTextStyle":[[{"invert":true},null,{"fontSize":3}],[null,null,null],[{"fontSize":4},null,null]],
            "tableCellSelection":[[2,2],[1,1]],"tableCellAnchor":[2,0]})");
        tableResizeCellGridForLayout(element);
        QCOMPARE(jsonText(element["tableCellContents"]), QString(R"([["a","b"],["d","e"]])"));
        QCOMPARE(jsonText(element["tableCellTextStyle"]), QString(R"([[{"invert":true},null],[null,null]])"));
        QCOMPARE(jsonText(element["tableColWeights"]), QString("[1.0,2.0]"));
        QCOMPARE(jsonText(element["tableRowWeights"]), QString("[4.0,5.0]"));
        QCOMPARE(jsonText(element["tableCellSelection"]), QString("[[1,1]]"));
        QVERIFY(!element.contains("tableCellAnchor"));
    }

    // The contents would have to grow to three rows, but the cell height is text. It must be read
    // before the first grid is written, or the exception would leave a partly resized table.
    void resizeWithAWrongKindChangesNothing()
    {
        Json element = jsonFrom(R"({"type":"table","tableRows":3,"tableCellContents":[["a"]],"tableCellHeight":"30"})");
        const Json before = element;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableResizeCellGridForLayout(element));
        QCOMPARE(element, before);
    }

    // A usable cell size sets the bounds: 10 × 2 columns gives a width of 20, and the stored 999
    // is overwritten. A cell size of zero counts as missing and becomes 40 here, and the height of
    // -5 is passed over for a cell height of 30, giving 60. Results are stored as doubles, and new
    // keys follow the existing ones, both of which the text comparison fixes.
    void boundsFromCellMetrics_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");
        QTest::newRow("from width")
            << R"({"tableCols":3,"width":120})"
            << R"({"tableCols":3,"width":120.0,"tableCellWidth":40.0,"tableCellHeight":30.0,"height":60.0})";
        QTest::newRow("zero cell width")
            << R"({"tableCellWidth":0,"tableCellHeight":25})"
            << R"({"tableCellWidth":40.0,"tableCellHeight":25.0,"width":80.0,"height":50.0})";
        QTest::newRow("cell size wins")
            << R"({"tableCellWidth":10,"width":999,"height":-5})"
            << R"({"tableCellWidth":10.0,"width":20.0,"height":60.0,"tableCellHeight":30.0})";
    }
    void boundsFromCellMetrics()
    {
        QFETCH(QString, element);
        QFETCH(QString, expected);
        Json map = jsonFrom(element);
        tableSyncElementBoundsFromCellMetrics(map);
        QCOMPARE(jsonText(map), expected);
    }

    // The width could be worked out from the valid cell width, but the text in height makes the
    // call throw, so neither key may be written before both are read.
    void boundsWithAWrongKindChangeNothing()
    {
        Json element = jsonFrom(R"({"tableCellWidth":10,"height":"40"})");
        const Json before = element;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableSyncElementBoundsFromCellMetrics(element));
        QCOMPARE(element, before);
    }

    void fingerprint_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("fingerprint");
        QTest::newRow("none") << R"({})"
                              << "none";
        QTest::newRow("sorted") << R"({"tableCellSelection":[[1,0],[0,1]]})"
                                << "0_1+1_0";
        // The parts are sorted as text, not as numbers: "10_0" comes before "1_0" because the
        // digit 0 sorts ahead of the underscore. Twelve rows are needed for row 10 to be inside
        // the grid.
        QTest::newRow("text order") << R"({"tableRows":12,"tableCellSelection":[[1,0],[10,0]]})"
                                    << "10_0+1_0";
        // (1,0) is covered by (0,0), so both entries turn into "0_0". They are not merged into
        // one, so the fingerprint still reflects how many cells were selected.
        QTest::newRow("anchors repeated")
            << R"({"tableCellRowSpan":[[2,1],[0,1]],"tableCellColSpan":[[1,1],[0,1]],"tableCellSelection":[[1,0],[0,0]]})"
            << "0_0+0_0";
    }
    void fingerprint()
    {
        QFETCH(QString, element);
        QFETCH(QString, fingerprint);
        QCOMPARE(tableFormSelectionFingerprint(jsonFrom(element)), fingerprint);
    }

    // An empty result stands both for no selection and for texts that differ, so a caller cannot
    // tell the two apart from the text alone.
    void commonText_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "[]"
                              << "";
        QTest::newRow("same") << "[[0,0],[1,1]]"
                              << "same";
        QTest::newRow("different") << "[[0,0],[0,1]]"
                                   << "";
        QTest::newRow("one") << "[[0,1]]"
                             << "other";
    }
    void commonText()
    {
        QFETCH(QString, selection);
        QFETCH(QString, text);
        QCOMPARE(tableCommonTextForSelection(tableWith(2, 2, R"([["same","other"],["","same"]])", selection)), text);
    }

    void clearingDeselectedTables()
    {
        // The elements cover the cases side by side: a null entry to skip, a table that stays
        // selected, one to clear, one with an empty selection but a leftover anchor key, a
        // non-table and a table without an id.
        Json label = jsonFrom(R"({"elements":[null,
            {"id":"A","type":"table","tableCellSelection":[[0,0]],"tableCellAnchor":[0,0]},
            {"id":"B","type":"table","tableCellSelection":[[1,1]]},
            {"id":"C","type":"table","tableCellSelection":[],"tableCellAnchor":null},
            {"id":"D","type":"text","tableCellSelection":[[0,0]]},
            {"type":"table","tableCellSelection":[[0,0]]}]})");
        QVERIFY(tableClearCellInteractionForDeselectedTables(label, {"A"}));
        QCOMPARE(jsonText(label["elements"][1]),
                 QString(R"({"id":"A","type":"table","tableCellSelection":[[0,0]],"tableCellAnchor":[0,0]})"));
        QCOMPARE(jsonText(label["elements"][2]), QString(R"({"id":"B","type":"table","tableCellSelection":[]})"));
        // Clearing sets the selection to an empty list but removes the anchor key altogether, even
        // when it held null.
        QCOMPARE(jsonText(label["elements"][3]), QString(R"({"id":"C","type":"table","tableCellSelection":[]})"));
        QCOMPARE(jsonText(label["elements"][4]["tableCellSelection"]), QString("[[0,0]]"));
        // A table without an id is known by its index.
        QCOMPARE(jsonText(label["elements"][5]["tableCellSelection"]), QString("[]"));
        // The result reports whether anything changed, so a second run over the cleared label
        // returns false.
        QVERIFY(!tableClearCellInteractionForDeselectedTables(label, {"A"}));
        Json nameless = jsonFrom(R"({"elements":[{"type":"table","tableCellSelection":[[0,0]]}]})");
        // The index as text, "0", serves as the id here, so this table counts as selected and
        // keeps its cells.
        QVERIFY(!tableClearCellInteractionForDeselectedTables(nameless, {"0"}));
        Json empty = jsonFrom("{}");
        QVERIFY(!tableClearCellInteractionForDeselectedTables(empty, {}));
    }

    // Table B comes first and could be cleared, but the wrong kind in the next table must throw
    // before B is touched. All elements therefore have to be checked before the first change.
    void clearingWithAWrongKindChangesNothing()
    {
        Json label = jsonFrom(R"({"elements":[{"id":"B","type":"table","tableCellSelection":[[1,1]]},
            {"id":"C","type":"table","tableCellSelection":"x"}]})");
        const Json before = label;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableClearCellInteractionForDeselectedTables(label, {}));
        QCOMPARE(label, before);
        Json notAList = jsonFrom(R"({"elements":{}})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableClearCellInteractionForDeselectedTables(notAList, {}));
        // A number in the element list is an error, whereas the null entry in the previous slot is
        // skipped.
        Json notAMap = jsonFrom(R"({"elements":[3]})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableClearCellInteractionForDeselectedTables(notAMap, {}));
        Json idNotText = jsonFrom(R"({"elements":[{"id":"B","type":"table","tableCellSelection":[[1,1]]},
            {"id":5,"type":"table","tableCellSelection":[[0,0]]}]})");
        const Json idNotTextBefore = idNotText;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableClearCellInteractionForDeselectedTables(idNotText, {}));
        QCOMPARE(idNotText, idNotTextBefore);
    }

    void chosenCellsOnly_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("chosenOnly");
        // The placeholder sits right after the contents, so a row can add the selection keys or,
        // with an empty text, leave them out.
        const QString table = QStringLiteral(R"({"width":40.0,"elements":[{"id":"t","type":"table","tableRows":2,)"
                                             R"("tableCols":2,"tableCellContents":[["a","b"],["c","d"]]%1}]})");
        const QString none = table.arg(QString());
        const QString chosen = table.arg(R"(,"tableCellSelection":[[0,1]],"tableCellAnchor":[0,1])");
        QTest::newRow("a cell chosen") << none << chosen << true;
        QTest::newRow("the cells let go") << chosen << none << true;
        QTest::newRow("another cell") << chosen << table.arg(R"(,"tableCellSelection":[[1,1]],"tableCellAnchor":[1,1])")
                                      << true;
        // A selection key holding an empty list differs from a missing key, yet it is still a
        // difference in chosen cells alone.
        QTest::newRow("an empty choice written") << none << table.arg(R"(,"tableCellSelection":[])") << true;
        // Equal labels give false: the function asks for a difference, and there is none.
        QTest::newRow("the same label") << chosen << chosen << false;
        // The copy is needed because replace changes the string it is called on. Here the
        // selection and a cell text both differ, and the text makes it an edit.
        QTest::newRow("a text changed too")
            << none << QString(chosen).replace(QStringLiteral(R"("a")"), QStringLiteral(R"("x")")) << false;
        QTest::newRow("the label's width changed too")
            << none << QString(chosen).replace(QStringLiteral("40.0"), QStringLiteral("50.0")) << false;
        QTest::newRow("an element more") << none << QStringLiteral(R"({"width":40.0,"elements":[]})") << false;
    }
    // Only the chosen cells of the tables differ: a choice, no edit of the label.
    void chosenCellsOnly()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, chosenOnly);
        QCOMPARE(labelsDifferInChosenCellsOnly(jsonFrom(before), jsonFrom(after)), chosenOnly);
        // The answer must not depend on which label came first, so each row is also compared the
        // other way round.
        QCOMPARE(labelsDifferInChosenCellsOnly(jsonFrom(after), jsonFrom(before)), chosenOnly);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelTableEditing)
#include "test_label_table_editing.moc"
