/*
 * Pins how a table element's JSON map is read when its data is absent, damaged or out of range.
 * Each input is raw JSON text that jsonFrom turns into a map, and most results are compared as
 * text, so a mismatch shows the whole list or grid. Slots ending in _data supply rows, and Qt Test
 * calls the slot of the same name once per row. The slots share no changing state, only one
 * constant JSON text, so none relies on another having run. The closing slot turns to the
 * functions that write normalised grids back into the map.
 */
#include "helper_label_maps.h"

#include "model/label_table_data.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

// A 3 × 3 table whose 2 × 2 region is anchored at (0, 0).
static const char *mergedThreeByThree = R"({"type":"table","tableRows":3,"tableCols":3,
    "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]],
    "tableCellContents":[["A","","C"],["","","F"],["G","H","I"]]})";

// Qt Test finds the cases through the meta-object, so a new case has to be a private slot, and a
// data slot needs its partner's exact name plus _data.
class TestLabelTableData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected counts follow from a default of 2, dropping the fraction and a clamp to 1..99:
    // 2.9 gives 2, 150 gives 99, and both 0 and -4 give 1. An explicit null counts as absent.
    void counts_data()
    {
        // Columns must be declared before the first row, and their names and types must match the
        // QFETCH lines of the partner slot.
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("rows");
        QTest::newRow("absent") << R"({})" << 2;
        QTest::newRow("null") << R"({"tableRows":null})" << 2;
        QTest::newRow("zero") << R"({"tableRows":0})" << 1;
        QTest::newRow("too many") << R"({"tableRows":150})" << 99;
        QTest::newRow("real") << R"({"tableRows":2.9})" << 2;
        QTest::newRow("negative") << R"({"tableRows":-4})" << 1;
    }
    void counts()
    {
        QFETCH(QString, element);
        QFETCH(int, rows);
        QCOMPARE(tableReadRowCount(jsonFrom(element)), rows);
    }

    // A count given as text is an error, not a reason to fall back to 2. The two ensure functions
    // write into the element, so they have to read the counts before they store a grid; otherwise
    // the caller would be left with a half-normalised map after the exception.
    void countOfWrongKindFailsBeforeAnyChange()
    {
        Json element = jsonFrom(R"({"tableRows":"3","tableCellContents":[["a"]]})");
        const Json before = element;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableEnsureCellContents(element));
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableEnsureSpanGrids(element));
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableMergedAnchorCellRect(element, 0, 0, 10, 10));
        QCOMPARE(element, before);
    }

    // With no tableRows the list needs two entries. A list of another length is dropped as a
    // whole, while a single bad entry (zero, negative, text, null) becomes 1.0 and its neighbours
    // stay.
    void weights_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("weights");
        QTest::newRow("absent") << R"({})"
                                << "[1.0,1.0]";
        QTest::newRow("wrong length") << R"({"tableRowWeights":[2,3,4]})"
                                      << "[1.0,1.0]";
        QTest::newRow("zero entry") << R"({"tableRowWeights":[2,0]})"
                                    << "[2.0,1.0]";
        QTest::newRow("text and negative") << R"({"tableRowWeights":["3",-1]})"
                                           << "[1.0,1.0]";
        QTest::newRow("not a list") << R"({"tableRowWeights":"x"})"
                                    << "[1.0,1.0]";
        QTest::newRow("three rows") << R"({"tableRows":3,"tableRowWeights":[1,2.5,null]})"
                                    << "[1.0,2.5,1.0]";
        // 1e308 + 1e308 exceeds the largest double, about 1.8e308, so the sum is infinite and
        // shares of it would be useless; all weights fall back to 1.0. In the next row the sum is
        // 2e307, still finite, and the weights are kept.
        QTest::newRow("sum overflows") << R"({"tableRows":3,"tableRowWeights":[1e308,1e308,1]})"
                                       << "[1.0,1.0,1.0]";
        QTest::newRow("huge but finite sum") << R"({"tableRowWeights":[1e307,1e307]})"
                                             << "[1e+307,1e+307]";
    }
    void weights()
    {
        QFETCH(QString, element);
        QFETCH(QString, weights);
        QCOMPARE(listText(tableReadRowWeights(jsonFrom(element))), weights);
    }

    void pixelGeometry()
    {
        // Rows share 80 as 1:3, giving 20 and 60; columns share 100 as 1:1:2, giving 25, 25 and
        // 50. An edge is the sum of the sizes before it, so the edge lists start at 0 and leave
        // out the far border.
        const Json element = jsonFrom(R"({"tableRowWeights":[1,3],"tableCols":3,"tableColWeights":[1,1,2]})");
        QCOMPARE(listText(tableRowPixelHeights(element, 80)), QString("[20.0,60.0]"));
        QCOMPARE(listText(tableRowTopEdges(element, 80)), QString("[0.0,20.0]"));
        QCOMPARE(listText(tableColPixelWidths(element, 100)), QString("[25.0,25.0,50.0]"));
        QCOMPARE(listText(tableColumnLeftEdges(element, 100)), QString("[0.0,25.0,50.0]"));
        // Columns 1 and 2 together take 25 + 50 = 75, and rows 0 and 1 take the full 80.
        QCOMPARE(tableSumColWidthsPx(element, 1, 2, 100), 75.0);
        QCOMPARE(tableSumRowHeightsPx(element, 0, 2, 80), 80.0);
        // Near the top of the double range the weights still share the length instead of overflowing it.
        const Json huge = jsonFrom(R"({"tableRowWeights":[1e307,3e307]})");
        // The weight has to be divided by the sum first: 1e307 / 4e307 = 0.25, times 1e308 is
        // 2.5e307. Multiplying weight by length first would give infinity.
        QCOMPARE(listText(tableRowPixelHeights(huge, 1e308)), QString("[2.5e+307,7.5e+307]"));
    }

    void contentsFollowTheGridRule()
    {
        // The grid is 2 × 2 whatever the list holds: the short first row is padded, the null row
        // reads as empty cells, and the third row is dropped.
        const Json element = jsonFrom(R"({"tableCellContents":[["a"],null,["x","y"]]})");
        QCOMPARE(textGridText(tableReadCellContentsSnapshot(element)), QString(R"([["a",""],["",""]])"));
        // Numbers and booleans become their text, null becomes empty text, and the third entry of
        // a row lies beyond the two columns.
        const Json numbers = jsonFrom(R"({"tableCellContents":[[7,null],[true,"b","beyond"]]})");
        QCOMPARE(textGridText(tableReadCellContentsSnapshot(numbers)), QString(R"([["7",""],["true","b"]])"));
        // A cell read alone, as a table draws the cells it shows, reads as in the snapshot; outside the grid, empty.
        for (const Json &table : {element, numbers}) {
            const TableTextGrid grid = tableReadCellContentsSnapshot(table);
            // Running from -1 to 3 passes the 2 × 2 grid on both sides.
            for (int row = -1; row <= 3; ++row)
                for (int col = -1; col <= 3; ++col) {
                    // The tests on row come first because grid[row] may be evaluated only for a
                    // row that exists.
                    const bool inside = row >= 0 && col >= 0 && row < int(grid.size()) && col < int(grid[row].size());
                    QCOMPARE(tableReadCellText(table, row, col), inside ? grid[row][col] : QString());
                }
        }
    }

    // Fractions are dropped (2.6 gives 2), a negative span is kept as it is, and an entry that is
    // not a number reads as 1.
    void spans_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("rowSpans");
        QTest::addColumn<QString>("colSpans");
        QTest::newRow("absent") << R"({})"
                                << "[[1,1],[1,1]]"
                                << "[[1,1],[1,1]]";
        QTest::newRow("real and negative")
            << R"({"tableCellRowSpan":[[2.6,-1],[0,"x"]],"tableCellColSpan":[[1,1],[0,1]]})"
            << "[[2,-1],[0,1]]"
            << "[[1,1],[0,1]]";
        // Damaged grids: a region past the edge is cut, an overlapping anchor reads as a plain cell,
        // an anchor inside an earlier region as a covered cell.
        QTest::newRow("past the edge") << R"({"tableCellRowSpan":[[5,1],[1,1]],"tableCellColSpan":[[1,1],[1,1]]})"
                                       << "[[2,1],[0,1]]"
                                       << "[[1,1],[0,1]]";
        // The region at (0,1) takes (1,1), and the one at (0,2) takes (1,2) and (2,2). The anchor
        // at (1,0) wants two columns, but (1,1) is already taken, so it shrinks to 1 × 1. Regions
        // met earlier in reading order win.
        QTest::newRow("overlapping anchor")
            << R"({"tableRows":3,"tableCols":3,"tableCellRowSpan":[[1,2,3],[1,0,1],[1,1,1]],"tableCellColSpan":[[1,1,1],[2,0,1],[1,1,1]]})"
            << "[[1,2,3],[1,0,0],[1,1,0]]"
            << "[[1,1,1],[1,0,0],[1,1,0]]";
    }
    void spans()
    {
        QFETCH(QString, element);
        QFETCH(QString, rowSpans);
        QFETCH(QString, colSpans);
        const Json map = jsonFrom(element);
        QCOMPARE(jsonText(Json(tableReadRowSpanSnapshot(map))), rowSpans);
        QCOMPARE(jsonText(Json(tableReadColSpanSnapshot(map))), colSpans);
    }

    // The default 2 × 2 table on 100 × 60 has its inner lines at x = 50 and y = 30. A point on a
    // line belongs to the cell after it, and points outside are pulled to the nearest cell, so
    // (-10, 70) hits row 1, column 0.
    void hitTest_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // The values must be written as doubles; a bare 50 would be an int and not fit the column
        // type.
        QTest::newRow("on inner line") << 50.0 << 0.0 << 0 << 1;
        QTest::newRow("just before lines") << 49.9 << 29.9 << 0 << 0;
        QTest::newRow("outside bottom left") << -10.0 << 70.0 << 1 << 0;
        QTest::newRow("far corner") << 100.0 << 60.0 << 1 << 1;
    }
    void hitTest()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, row);
        QFETCH(int, col);
        QCOMPARE(tableHitTestCellIndex(jsonFrom("{}"), 100, 60, x, y), (TableCell{row, col}));
    }

    void mergedRegions()
    {
        Json element = jsonFrom(mergedThreeByThree);
        QCOMPARE(tableAnchorForCell(element, 1, 1), (TableCell{0, 0}));
        QCOMPARE(tableAnchorForCell(element, 2, 2), (TableCell{2, 2}));
        // A cell outside the grid comes back unchanged, so callers still have to check the range.
        QCOMPARE(tableAnchorForCell(element, 7, -1), (TableCell{7, -1}));
        QVERIFY(tableCellIsMergedAnchor(element, 0, 0));
        QVERIFY(!tableCellIsMergedAnchor(element, 2, 2));
        QVERIFY(!tableCellIsMergedAnchor(element, 5, 5));
        // Covered cells and cells outside the grid yield an empty rectangle; only an anchor or
        // plain cell has one. Here a cell is 30 × 20, so the merged region measures 60 × 40.
        QCOMPARE(tableMergedAnchorCellRect(element, 1, 1, 90, 60), QRectF());
        QCOMPARE(tableMergedAnchorCellRect(element, 9, 0, 90, 60), QRectF());
        QCOMPARE(tableMergedAnchorCellRect(element, 0, 0, 90, 60), QRectF(0, 0, 60, 40));
        QCOMPARE(tableMergedAnchorCellRect(element, 2, 1, 90, 60), QRectF(30, 40, 30, 20));
        // (0,1), (1,0) and (0,0) all resolve to the anchor (0,0), which is listed once.
        QCOMPARE(cellsText(tableDedupeSelectionAnchors(element, {{0, 1}, {1, 0}, {2, 2}, {0, 0}})),
                 QString("[[0,0],[2,2]]"));
    }

    // The order in which Tab goes through the cells: row by row, a merged region once, at its anchor.
    void neighbourAnchorsInReadingOrder()
    {
        const TableRegions regions = tableReadRegions(jsonFrom(mergedThreeByThree));
        std::vector<TableCell> forward{{0, 0}};
        // The loop ends when the step returns an empty optional after the last anchor; walking
        // backward ends the same way before the first.
        while (const std::optional<TableCell> next = regions.neighbourAnchor(forward.back(), true))
            forward.push_back(*next);
        QCOMPARE(cellsText(forward), QString("[[0,0],[0,2],[1,2],[2,0],[2,1],[2,2]]"));
        std::vector<TableCell> backward{{2, 2}};
        while (const std::optional<TableCell> previous = regions.neighbourAnchor(backward.back(), false))
            backward.push_back(*previous);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, forward);
        // From a covered cell, the step goes from its region.
        QCOMPARE(regions.neighbourAnchor({1, 1}, true), std::optional<TableCell>(TableCell{0, 2}));
    }

    // Null means different things at the two levels. In the cell's own style it overrides, so
    // fontSize is null despite the element's 12; at the element level it falls through to the
    // default, so fontFamily becomes simsun. The text comparison also fixes the order of the keys.
    void effectiveStyle()
    {
        const Json element = jsonFrom(R"({"fontSize":12,"fontFamily":null,"textAlign":2,"tableCellTextStyle":[
            [{"fontSize":null,"fontFamily":"kaiti"},null],[7,{"fontColor":"ff0000"}]]})");
        QCOMPARE(
            jsonText(tableEffectiveTextStyleMapAt(element, 0, 0)),
            QString(R"({"fontFamily":"kaiti","fontSize":null,"textAlign":2,"fontWeight":false,"fontStyle":false,)"
                    R"("fontDecoration":0,"invert":false,"textReversed":false,"opacity":100.0,"textScaleFactor":1.0,)"
                    R"("lineSpacing":2.0,"letterSpacing":0.0,"fontColor":"2F3133","scaleMode":false})"));
        const Json plain = tableEffectiveTextStyleMapAt(element, 1, 0);
        QCOMPARE(plain["fontSize"], Json(12));
        QCOMPARE(plain["fontFamily"], Json("simsun"));
        QCOMPARE(tableEffectiveTextStyleMapAt(element, 1, 1)["fontColor"], Json("ff0000"));
        // An override that is not a map, such as the 7 here, counts as none, and so does a cell
        // outside the grid.
        QCOMPARE(tableReadCellTextStyleOverride(element, 1, 0), nullptr);
        QCOMPARE(tableReadCellTextStyleOverride(element, 4, 0), nullptr);
    }

    void firstSelectionStyle()
    {
        Json element = jsonFrom(mergedThreeByThree);
        element["tableCellTextStyle"] = jsonFrom(R"([[{"fontSize":20},null,null],[null,{"fontSize":30},null]])");
        // Without a selection the style comes from cell (0,0).
        QCOMPARE(tableEffectiveTextStyleForFirstSelection(element)["fontSize"], Json(20));
        element["tableCellSelection"] = jsonFrom("[[1,1],[0,0]]");
        // The first selected cell (1,1) is covered, so its anchor (0,0) supplies 20 and the 30
        // stored in the covered cell is ignored.
        QCOMPARE(tableEffectiveTextStyleForFirstSelection(element)["fontSize"], Json(20));
        element["tableCellSelection"] = jsonFrom("[[2,2]]");
        QCOMPARE(tableEffectiveTextStyleForFirstSelection(element)["fontSize"], Json(9.0));
    }

    void selectionAndAnchorParsing_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("absent") << R"({})"
                                << "[]"
                                << "null";
        QTest::newRow("not lists") << R"({"tableCellSelection":{"a":1},"tableCellAnchor":[3]})"
                                   << "[]"
                                   << "null";
        // Entries that are not lists or have fewer than two items are skipped, and items past the
        // second are ignored. Fractions are dropped, repeats survive, and no range check is made:
        // [4,-1] is returned although the table is 2 × 2.
        QTest::newRow("kept in order with repeats")
            << R"({"tableCellSelection":[[1.7,2.2,9],[0],"x",[0,0],[1,2]],"tableCellAnchor":[4.9,-1,0]})"
            << "[[1,2],[0,0],[1,2]]"
            << "[4,-1]";
    }
    void selectionAndAnchorParsing()
    {
        QFETCH(QString, element);
        QFETCH(QString, selection);
        QFETCH(QString, anchor);
        const Json map = jsonFrom(element);
        QCOMPARE(cellsText(tableParseCellSelection(map)), selection);
        const auto parsed = tableParseCellAnchor(map);
        // cellsText wraps the single cell in an outer list, so one bracket is cut from each end to
        // leave [4,-1].
        QCOMPARE(parsed ? cellsText({*parsed}).mid(1).chopped(1) : QString("null"), anchor);
    }

    // A pair of the right length with a non-number inside throws, unlike the malformed entries
    // above, which are skipped.
    void selectionEntriesThatAreNotNumbersAreTypeErrors()
    {
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 tableParseCellSelection(jsonFrom(R"({"tableCellSelection":[["a",1]]})")));
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, tableParseCellAnchor(jsonFrom(R"({"tableCellAnchor":[1,null]})")));
    }

    void ensureStoresNormalisedGridsTheCallerCanChange()
    {
        Json element = jsonFrom(R"({"tableCellContents":[["a",1,"z"]],"tableCellTextStyle":[[{"fontSize":3},5]]})");
        // The returned reference points into the element, so the "d" written through it shows up
        // there. The same call also normalises the style grid, turning the stray 5 into null.
        Json &contents = tableEnsureCellContents(element);
        contents[1][1] = "d";
        QCOMPARE(jsonText(element["tableCellContents"]), QString(R"([["a","1"],["","d"]])"));
        QCOMPARE(jsonText(element["tableCellTextStyle"]), QString(R"([[{"fontSize":3},null],[null,null]])"));

        // The cell's style was null, so a map has to be created in place for the caller to write
        // into. Outside the grid the result is a null pointer, to be tested before use.
        Json *cellStyle = tableMutableStyleOverrideForCell(element, 1, 0);
        QVERIFY(cellStyle);
        (*cellStyle)["invert"] = true;
        QCOMPARE(tableEffectiveTextStyleMapAt(element, 1, 0)["invert"], Json(true));
        QCOMPARE(tableMutableStyleOverrideForCell(element, 2, 0), nullptr);

        tableEnsureSpanGrids(element);
        QCOMPARE(jsonText(element["tableCellRowSpan"]), QString("[[1,1],[1,1]]"));
        // The selection is stored in the order given, not sorted.
        tableWriteCellSelection(element, {{1, 0}, {0, 1}});
        tableWriteCellAnchor(element, 1, 0);
        QCOMPARE(jsonText(element["tableCellSelection"]), QString("[[1,0],[0,1]]"));
        QCOMPARE(jsonText(element["tableCellAnchor"]), QString("[1,0]"));
    }
};

// The class is declared in a .cpp file, so the moc output for Q_OBJECT must be included after it,
// as below.
QEMBRA_TEST_GUILESS_MAIN(TestLabelTableData)
#include "test_label_table_data.moc"
