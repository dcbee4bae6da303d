/*
 * Checks what happens when inline editing is asked for on a text element or a table cell, on plain
 * JSON labels without a canvas. Each request both returns an optional start record and rewrites
 * the label it is given, so the tests look at the two together. A refused request returns nothing.
 */
#include "helper_canvas.h"

#include "canvas/inline_edit_requests.h"
#include "model/label_table_data.h"

#include "support/test_main.h"

#include <QtTest>

class TestInlineEditRequests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textEditRequests_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("editorOpens");
        // Accepted and editorOpens are separate outcomes: a serial number whose content or prefix
        // holds a line break is still selected, but its editingId stays empty, so no editor opens.
        QTest::newRow("text") << R"({"id":"a","type":"text"})" << true << true;
        QTest::newRow("time") << R"({"id":"a","type":"time"})" << true << true;
        QTest::newRow("locked text") << R"({"id":"a","type":"text","locked":true})" << false << false;
        QTest::newRow("shape") << R"({"id":"a","type":"shape"})" << false << false;
        QTest::newRow("serial with a line break")
            << R"({"id":"a","type":"serial_number","content":"1\n2"})" << true << false;
        QTest::newRow("serial: empty content, plain prefix")
            << R"({"id":"a","type":"serial_number","content":"","prefixCode":"A1"})" << true << true;
        QTest::newRow("serial: prefix with a return")
            << R"({"id":"a","type":"serial_number","prefixCode":"A\r1"})" << true << false;
    }
    void textEditRequests()
    {
        QFETCH(QString, element);
        QFETCH(bool, accepted);
        QFETCH(bool, editorOpens);
        Json label = jsonFrom(QStringLiteral(R"({"elements":[%1]})").arg(element));
        const std::optional<InlineEditStart> start = inlineTextEditStart(label, "a");
        QCOMPARE(start.has_value(), accepted);
        if (start) {
            QCOMPARE(start->selectedId, QString("a"));
            QCOMPARE(start->editingId.has_value(), editorOpens);
        }
        QVERIFY(!inlineTextEditStart(label, "missing"));
    }

    void textEditClearsOtherTablesCellSelection()
    {
        Json label =
            jsonFrom(R"({"elements":[{"id":"t","type":"table","tableCellSelection":[[0,0]],"tableCellAnchor":[0,0]},
                                              {"id":"a","type":"text"}]})");
        const std::optional<InlineEditStart> start = inlineTextEditStart(label, "a");
        // The edited element is the text "a", yet table "t" loses its cell selection and anchor;
        // tablesChanged reports that side effect.
        QVERIFY(start && start->tablesChanged);
        QVERIFY(tableParseCellSelection(label["elements"][0]).empty());
        QVERIFY(!tableParseCellAnchor(label["elements"][0]));
    }

    void cellEditOpensOnTheMergedAnchor()
    {
        // The spans are 3 by 3 grids, one inner list per row: cell (0,0) spans 2 by 2 and the
        // cells it covers hold 0. Asking for (1,1), a covered cell, therefore lands on (0,0).
        Json label = jsonFrom(R"({"elements":[{"id":"t","type":"table","tableRows":3,"tableCols":3,
            "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]]}]})");
        const std::optional<InlineEditStart> start = inlineTableCellEditStart(label, "t", 1, 1);
        QVERIFY(start);
        QCOMPARE(start->cell, std::optional<TableCell>(TableCell{0, 0}));
        const Json &table = label["elements"][0];
        QCOMPARE(tableParseCellAnchor(table), std::optional<TableCell>(TableCell{0, 0}));
        QCOMPARE(tableParseCellSelection(table), std::vector<TableCell>({TableCell{0, 0}}));
        // The input has no cell contents, so the request itself has added them to the table.
        QVERIFY(table.contains("tableCellContents"));
    }

    void lockedTableRefusesCellEditing()
    {
        Json label = jsonFrom(R"({"elements":[{"id":"t","type":"table","locked":true},{"id":"x","type":"text"}]})");
        // The label is passed as changeable, so a copy is needed to show that neither the locked
        // table nor the wrong element type leaves a trace.
        const Json before = label;
        QVERIFY(!inlineTableCellEditStart(label, "t", 0, 0));
        QVERIFY(!inlineTableCellEditStart(label, "x", 0, 0));
        QCOMPARE(label, before);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestInlineEditRequests)
#include "test_inline_edit_requests.moc"
