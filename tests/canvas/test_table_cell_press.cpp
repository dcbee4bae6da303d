/*
 * Presses positions in a small merged table through applyTableCellPress and compares the two keys
 * this leaves in the table's JSON, the selected cells and the anchor. The rows of press_data all
 * run through press; the other tests cover presses that are refused, a wrongly typed selection
 * that throws, and the clearing of both keys for a set of element ids. Tables are changed in
 * place, so a test that expects no change keeps a copy to compare with. The keys are compared as
 * dumped JSON text, so the order of the selected cells counts too.
 */
#include "helper_canvas.h"

#include "canvas/table_cell_press.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// A 90 × 90 table of 3 × 3 cells of 30 px, whose top-left 2 × 2 cells are merged.
Json mergedTable(const QString &extraKeys = {})
{
    // The placeholder stands right before the closing brace, so extraKeys must be empty or begin
    // with a comma. A span of 0 marks a cell covered by a merged one: cell (0, 0) spans 2 × 2, so
    // (0, 1), (1, 0) and (1, 1) hold 0 in both lists.
    return jsonFrom(QStringLiteral(R"({"id":"t","type":"table","width":90.0,"height":90.0,"tableRows":3,"tableCols":3,
        "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]]%1})")
                        .arg(extraKeys));
}

QPointF cellCentre(int row, int col)
{
    // The column gives x and the row gives y: cell (0, 2) is pressed at (75, 15).
    return QPointF(col * 30 + 15, row * 30 + 15);
}

QString selectionOf(const Json &table)
{
    // An absent key gives "none" and an empty list gives "[]", so a removed key and an emptied one
    // can be told apart.
    const Json *selection = findMapValue(table, "tableCellSelection");
    return selection ? QString::fromStdString(selection->dump()) : QStringLiteral("none");
}

QString anchorOf(const Json &table)
{
    const Json *anchor = findMapValue(table, "tableCellAnchor");
    return anchor ? QString::fromStdString(anchor->dump()) : QStringLiteral("none");
}

} // namespace

class TestTableCellPress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void press_data()
    {
        QTest::addColumn<QString>("extraKeys");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("plain press on a covered cell selects the region's anchor")
            << QString() << cellCentre(1, 1) << false << false << "[[0,0]]"
            << "[0,0]";
        // Cell (0, 1) lies between the two but belongs to the merged region, so the run lists
        // [0,0] and [0,2] and no [0,1].
        QTest::newRow("shift along the row selects the run")
            << R"(,"tableCellAnchor":[0,0],"tableCellSelection":[[0,0]])" << cellCentre(0, 2) << false << true
            << "[[0,0],[0,2]]"
            << "[0,0]";
        // The anchor (2, 0) and the pressed cell (1, 2) share neither row nor column, so there is
        // no run to select and both keys move to the pressed cell.
        QTest::newRow("shift elsewhere starts again there")
            << R"(,"tableCellAnchor":[2,0],"tableCellSelection":[[2,0]])" << cellCentre(1, 2) << false << true
            << "[[1,2]]"
            << "[1,2]";
        // The lone selected cell serves as the start of the run down column 2, and no anchor is
        // written for it.
        QTest::newRow("shift from the single selected cell without an anchor")
            << R"(,"tableCellSelection":[[0,2]])" << cellCentre(2, 2) << false << true << "[[0,2],[1,2],[2,2]]"
            << "none";
        QTest::newRow("shift without anchor or single cell anchors here")
            << QString() << cellCentre(2, 1) << false << true << "[[2,1]]"
            << "[2,1]";
        // The press on (0, 1) counts for the region listed as [0,0], so that entry goes while the
        // anchor stays at [2,2].
        QTest::newRow("ctrl on a selected region removes it")
            << R"(,"tableCellAnchor":[2,2],"tableCellSelection":[[0,0],[2,2]])" << cellCentre(0, 1) << true << false
            << "[[2,2]]"
            << "[2,2]";
        // The new cell is appended, not sorted in: [2,2] stays ahead of [2,0].
        QTest::newRow("ctrl on another cell adds it")
            << R"(,"tableCellSelection":[[2,2]])" << cellCentre(2, 0) << true << false << "[[2,2],[2,0]]"
            << "none";
    }
    void press()
    {
        QFETCH(QString, extraKeys);
        QFETCH(QPointF, at);
        QFETCH(bool, ctrl);
        QFETCH(bool, shift);
        QFETCH(QString, selection);
        QFETCH(QString, anchor);
        Json table = mergedTable(extraKeys);
        QVERIFY(applyTableCellPress(table, at, ctrl, shift));
        QCOMPARE(selectionOf(table), selection);
        QCOMPARE(anchorOf(table), anchor);
    }

    void pressNeedsATableOfPositiveSize()
    {
        Json shape = jsonFrom(R"({"id":"s","type":"shape"})");
        QVERIFY(!applyTableCellPress(shape, QPointF(1, 1), false, false));
        Json flat = mergedTable();
        // One side of zero is enough for a refusal; the height is still 90.
        flat["width"] = 0.0;
        const Json before = flat;
        QVERIFY(!applyTableCellPress(flat, QPointF(1, 1), false, false));
        QCOMPARE(flat, before);
    }

    void pressWithAWrongKindLeavesTheTableWhole()
    {
        // The indices are texts where numbers are needed, which throws. The comparison afterwards
        // proves that nothing was written before the throw.
        Json table = mergedTable(R"(,"tableCellSelection":[["top","left"]])");
        const Json before = table;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, applyTableCellPress(table, cellCentre(0, 0), false, false));
        QCOMPARE(table, before);
    }

    void clearingCellInteraction()
    {
        Json label = jsonFrom(R"({"elements":[
            {"id":"a","type":"table","tableCellSelection":[[0,0]],"tableCellAnchor":[0,0]},
            {"id":"b","type":"table","tableCellSelection":[[1,1]]},
            {"id":"c","type":"table","tableCellSelection":[]}]})");
        // The result tells whether something changed. No ids give false, and so does c, whose
        // selection is already empty and which has no anchor.
        QVERIFY(!clearTableCellInteractionForIds(label, {}));
        QVERIFY(!clearTableCellInteractionForIds(label, {QStringLiteral("c")}));
        QVERIFY(clearTableCellInteractionForIds(label, {QStringLiteral("a")}));
        // Clearing keeps the selection key with an empty list but removes the anchor key; b was
        // not named and keeps its cell.
        QCOMPARE(selectionOf(label["elements"][0]), QStringLiteral("[]"));
        QCOMPARE(anchorOf(label["elements"][0]), QStringLiteral("none"));
        QCOMPARE(selectionOf(label["elements"][1]), QStringLiteral("[[1,1]]"));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestTableCellPress)
#include "test_table_cell_press.moc"
