#include "support/main_window.h"
#include "support/pointer.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "elements/label_element_paint.h"
#include "elements/label_image_content.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 100 × 150 mm label holding one table "t" of rows × cols cells at (30, 30), 1400 × 2200 canvas pixels,
// with the table-wide keys given; each cell's text is made by `cellText`.
QByteArray tableLabel(int rows, int cols, const Json &keys, const std::function<std::string(int, int)> &cellText)
{
    Json table = decodeLabelJson(R"({"id":"t","type":"table","x":30.0,"y":30.0,"width":1400.0,"height":2200.0})");
    table["tableRows"] = rows;
    table["tableCols"] = cols;
    for (const auto &[key, value] : keys.items())
        table[key] = value;
    table["tableCellContents"] = Json::array();
    for (int row = 0; row < rows; ++row) {
        Json cells = Json::array();
        for (int col = 0; col < cols; ++col)
            cells.push_back(cellText(row, col));
        table["tableCellContents"].push_back(std::move(cells));
    }
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0,"elements":[]})");
    label["elements"].push_back(std::move(table));
    return QByteArray::fromStdString(encodeLabelJson(label));
}

// The pixels of `rect` but those of `except` are the same in both pictures, as opaque colours.
bool samePixels(const QImage &a, const QImage &b, const QRect &rect, const QRect &except = {})
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!except.contains(x, y) && left.pixel(x, y) != right.pixel(x, y))
                return false;
    return true;
}

} // namespace

// A table of thousands of cells opens in the window as a user opens it; its cells are drawn off the window's
// thread, and once they are, the canvas shows them exactly as a paint of the table straight onto that place does.
// An edited cell then shows in the very next frame, and as the tab holds it when the edit is undone and redone.
class TestLargeTableInWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void cleanup() { resetTabs(); }

    void largeTableIsDrawnAsAPaintDrawsIt_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QString>("typed");
        QTest::newRow("99 × 99 cells of one long text in line boxes near zero")
            << tableLabel(99, 99, {{"fontSize", 9.0}, {"lineSpacing", -8.99999}},
                          [](int, int) { return std::string(300, 'c'); })
            << "W";
        QTest::newRow("40 × 40 cells of their own numbers")
            << tableLabel(40, 40, {{"fontSize", 14.0}},
                          [](int row, int col) { return std::to_string(row) + "." + std::to_string(col); })
            << "WW";
        QTest::newRow("60 × 32 cells, bold, right-aligned, two lines each")
            << tableLabel(60, 32, {{"fontSize", 10.0}, {"fontWeight", true}, {"textAlign", 2}},
                          [](int row, int col) { return "Row " + std::to_string(row) + "\nKg " + std::to_string(col); })
            << "W";
    }
    void largeTableIsDrawnAsAPaintDrawsIt()
    {
        QFETCH(QByteArray, label);
        QFETCH(QString, typed);
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        QVERIFY(openLabelFiles(*window, {writeLabelFile(_folder.path(), QStringLiteral("Table.qbl"), label)}));
        QBLabelPage *page = selectedLabelPage(*window);
        QVERIFY(page);
        LabelPreviewWidget &canvas = page->canvas();
        QWidget &area = canvas.canvasArea();
        QTRY_VERIFY(area.width() > 600);
        area.grab();
        QTRY_VERIFY_WITH_TIMEOUT(labelPicturesSettled(), 60'000);
        const QImage shown = area.grab().toImage();

        // The table as the canvas shows it now, painted straight onto a picture of the area with the label's own
        // colour under it. An inert key makes it a look of its own, drawn now rather than copied from what the
        // window's worker drew.
        const QTransform toArea = *canvas.elementToAreaTransform(QStringLiteral("t"));
        const QRgb labelColour = shown.pixel(toArea.map(QPointF(-20, -20)).toPoint());
        const auto paintedStraight = [&] {
            Json table = canvas.labelData()["elements"][0];
            table["note"] = "drawn by the test";
            ElementPaintOptions options;
            options.selected = canvas.content().selection().contains(QStringLiteral("t"));
            options.inlineEditing = canvas.content().inlineEditingId() == QStringLiteral("t");
            options.editingTableCell = canvas.content().inlineEditingCell();
            options.turnedFromKeptPicture = true;
            QImage painted(shown.size(), QImage::Format_ARGB32_Premultiplied);
            painted.fill(labelColour);
            QPainter painter(&painted);
            painter.setTransform(toArea);
            paintLabelElement(painter, table, options);
            return painted;
        };
        const QRect box = toArea.mapRect(QRectF(0, 0, 1400, 2200)).toAlignedRect() & shown.rect();
        QVERIFY(box.width() > 100 && box.height() > 100);
        QVERIFY(samePixels(shown, paintedStraight(), box));

        // A cell edited as a user does: twice on it opens its editor, Tab moves on and stores the text.
        const Json &stored = canvas.labelData()["elements"][0];
        const QSizeF cellSize(1400.0 / stored["tableCols"].get<int>(), 2200.0 / stored["tableRows"].get<int>());
        // A cell in the middle: near the table's corners a press takes the selected table's handles.
        const int row = stored["tableRows"].get<int>() / 2;
        const int col = stored["tableCols"].get<int>() / 2;
        const QRectF edited(QPointF(col * cellSize.width(), row * cellSize.height()), cellSize);
        const Json before = stored["tableCellContents"][row][col];
        doubleClick(&area, toArea.map(edited.center()).toPoint());
        const auto cellEditor = [&] { return qobject_cast<QPlainTextEdit *>(canvas.inlineEditors().editor()); };
        QTRY_VERIFY(cellEditor() && cellEditor()->hasFocus());
        QPlainTextEdit *first = cellEditor();
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(first, typed);
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(cellEditor() && cellEditor() != first);
        QCOMPARE(canvas.labelData()["elements"][0]["tableCellContents"][row][col], Json(typed.toStdString()));
        // The frame that follows shows it as a paint draws it: nothing waits for a worker. The next cell's editor
        // stands beside it.
        const QRect cellPixels = toArea.mapRect(edited).toAlignedRect();
        const QRect editor = cellEditor()->geometry().adjusted(-2, -2, 2, 2);
        const QImage afterEdit = area.grab().toImage();
        QVERIFY(!samePixels(afterEdit, shown, cellPixels, editor));
        QVERIFY(samePixels(afterEdit, paintedStraight(), cellPixels, editor));

        // Undone and redone, the cell shows each time the text the tab holds: the look kept for each map.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!cellEditor());
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(canvas.labelData()["elements"][0]["tableCellContents"][row][col], before);
        const QImage afterUndo = area.grab().toImage();
        QVERIFY(!samePixels(afterUndo, afterEdit, cellPixels, editor));
        QVERIFY(samePixels(afterUndo, paintedStraight(), cellPixels));
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(canvas.labelData()["elements"][0]["tableCellContents"][row][col], Json(typed.toStdString()));
        const QImage afterRedo = area.grab().toImage();
        QVERIFY(!samePixels(afterRedo, afterUndo, cellPixels));
        QVERIFY(samePixels(afterRedo, paintedStraight(), cellPixels));
    }
};

QEMBRA_TEST_MAIN(TestLargeTableInWindow)
#include "test_large_table_in_window.moc"
