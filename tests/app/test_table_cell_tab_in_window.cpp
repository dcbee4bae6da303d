#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/pointer.h"
#include "support/test_main.h"

#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

// A 2 × 2 table of empty cells, each 120 × 90 canvas pixels.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"g","type":"table","x":300.0,"y":300.0,"width":240.0,"height":180.0,"tableRows":2,"tableCols":2,
     "tableCellContents":[["",""],["",""]]}]})";

} // namespace

// Typing through a table's cells on the canvas: Tab and Shift+Tab move the cell editor on, as in a spreadsheet.
class TestTableCellTabInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestTableCellTabInWindow() : LabelTabWindowTest(QStringLiteral("Table.qbl"), labelFile) {}

private:
    LabelPreviewWidget &canvas() const { return page().canvas(); }
    QPlainTextEdit *cellEditor() const { return qobject_cast<QPlainTextEdit *>(canvas().inlineEditors().editor()); }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void tabMovesToTheNextCell_data()
    {
        QTest::addColumn<QPoint>("firstCell");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("Tab from the lower left cell")
            << QPoint(0, 1) << "Kg" << int(Qt::Key_Tab) << "2.40" << QByteArray(R"([["",""],["Kg","2.40"]])");
        QTest::newRow("Shift+Tab from the upper right cell")
            << QPoint(1, 0) << "2.40" << int(Qt::Key_Backtab) << "Kg" << QByteArray(R"([["Kg","2.40"],["",""]])");
    }
    // Type in a cell, Tab, type, Tab past the last cell: both texts are stored, and no tab character.
    void tabMovesToTheNextCell()
    {
        QFETCH(QPoint, firstCell);
        QFETCH(QString, firstText);
        QFETCH(int, key);
        QFETCH(QString, secondText);
        QFETCH(QByteArray, contents);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        const QTransform toArea = *canvas().elementToAreaTransform(QStringLiteral("g"));
        // Twice in a row on the cell: a double click opens its editor.
        const QPoint cell = toArea.map(QPointF(60 + 120 * firstCell.x(), 45 + 90 * firstCell.y())).toPoint();
        doubleClick(&canvas().canvasArea(), cell);
        QTRY_VERIFY(cellEditor() && cellEditor()->hasFocus());
        QPlainTextEdit *first = cellEditor();
        typeAtWindow(qPrintable(firstText));
        keyAtWindow(Qt::Key(key), modifiers);
        QTRY_VERIFY(cellEditor() && cellEditor() != first && cellEditor()->hasFocus());
        QCOMPARE(cellEditor()->toPlainText(), QString());
        typeAtWindow(qPrintable(secondText));
        keyAtWindow(Qt::Key(key), modifiers);
        // Past the last cell (or before the first) the edit ends.
        QTRY_VERIFY(!cellEditor());
        QTRY_COMPARE(storedElement(0)["tableCellContents"], Json::parse(contents.toStdString()));
        QVERIFY(!QString::fromStdString(stored().dump()).contains(QLatin1Char('\t')));
    }
};

QEMBRA_TEST_MAIN(TestTableCellTabInWindow)
#include "test_table_cell_tab_in_window.moc"
