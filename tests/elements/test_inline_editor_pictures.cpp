/*
 * Draws the table cell editor and the canvas text editor into PNG files under a turned or a
 * slanted painter, then counts dark pixels in the area each should cover. Each test builds an
 * element from JSON, gives the editor the focus in a window of its own, and only then renders it
 * over a white image, so that caret and typed text are part of the picture. Each picture is saved
 * before its pixel check, so a failed count still leaves the image to look at.
 */
#include "elements/label_canvas_inline_text_editor.h"
#include "elements/label_table_cell_inline_editor.h"
#include "elements/label_table_element.h"
#include "elements/table_cell_edit.h"
#include "model/label_italic_slant.h"
#include "model/text_label_text_metrics.h"

#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Where the pictures go: $QEMBRA_PICTURE_DIR, else a folder in the temporary directory.
QString pictureFolder()
{
    const QString chosen = qEnvironmentVariable("QEMBRA_PICTURE_DIR");
    const QString folder = chosen.isEmpty() ? QDir::temp().filePath("qembra-editor-pictures") : chosen;
    QDir().mkpath(folder);
    return folder;
}

// Counts pixels whose centre, hence the 0.5, lies inside the polygon and whose grey value is below
// 96. White background and light antialiased edges are therefore left out.
int darkPixelsIn(const QImage &image, const QPolygonF &area)
{
    int count = 0;
    // Clipping to the image keeps pixel() inside its valid range. An area wholly outside gives an
    // empty rectangle, so the loops do not run and the count is 0.
    const QRect bounds = area.boundingRect().toAlignedRect().intersected(image.rect());
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x)
            if (area.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill) && qGray(image.pixel(x, y)) < 96)
                ++count;
    return count;
}

// Shows the editor in a window of its own so that it takes the focus and shows its caret.
bool focusEditor(QWidget &window, QWidget &editor)
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    // Two passes, because events handled in the first may leave further work queued, and the focus
    // is read right after.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return editor.hasFocus();
}

} // namespace

class TestInlineEditorPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setCursorFlashTime(0); } // the caret stays on

    void cellEditorInRotatedTableAtTwoHundredPercent()
    {
        // The middle cell is empty, so its glyphs can only come from the keys typed into the
        // editor.
        Json table = decodeLabelJson(
            R"({"id":"t","type":"table","width":180,"height":120,"rotation":30,"tableCellSelection":[[1,1]],
            "tableRows":3,"tableCols":3,"fontSize":12,
            "tableCellContents":[["A1","B1","C1"],["A2","","C2"],["A3","B3","C3"]]})");
        const std::optional<TableCellEditorPlacement> placement = tableCellEditorPlacement(table, 1, 1);
        QVERIFY(placement);

        QWidget window;
        window.resize(200, 100);
        LabelTableCellInlineEditor editor(placement->text, placement->style.text,
                                          tableCellTextAlignment(placement->style.align), table, 1, 1, {}, &window);
        editor.setGeometry(placement->area.toAlignedRect());
        QVERIFY(focusEditor(window, editor));
        QTest::keyClicks(&editor, "B2");
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, "x");

        QImage picture(640, 480, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QTransform toPicture;
        // The last call acts on a point first: the table's middle (90, 60) goes to the origin,
        // turns by 30 degrees, doubles, and lands on the picture's middle (320, 240). The table's
        // corner (0, 0) ends near (224, 46). In another order the table would swing away from the
        // middle.
        toPicture.translate(320, 240).scale(2, 2).rotate(30).translate(-90, -60);
        painter.setTransform(toPicture);
        paintLabelTableElement(painter, table, true, TableCell{1, 1});
        // The editor renders from its own (0, 0), so the origin moves to the cell's text area
        // first. The clip is set after the move and is therefore given in the area's own
        // coordinates.
        painter.translate(placement->area.topLeft());
        painter.setClipRect(QRectF(QPointF(), placement->area.size()));
        // Leaving out DrawWindowBackground keeps render from laying a window background over the
        // table painted before.
        editor.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();

        const QString path = QDir(pictureFolder()).filePath("table-cell-editor-200-rotated.png");
        QVERIFY(picture.save(path));
        qInfo("picture: %s", qPrintable(path));
        // The typed text shows inside the turned cell, and the cell's outline around it.
        QVERIFY(darkPixelsIn(picture, toPicture.map(QPolygonF(placement->area.adjusted(1, 1, -1, -1)))) > 20);
    }

    void textEditorCaretUnderItalicShear()
    {
        Json text = decodeLabelJson(
            R"({"type":"text","content":"Slanted caret","fontSize":28,"fontStyle":true,"width":260,"height":60})");
        const double fontPx = 28;
        const double bleed = labelItalicHorizontalBleed(true, fontPx);
        // An inset of 3 on every side, and the bleed on the left and right as well, leaves room
        // for the slant inside the 260 by 60 box.
        const QRectF area(3 + bleed, 3, 260 - 6 - 2 * bleed, 54);
        TextLayoutStyle style = textLabelPainterStyleForElement(text, fontPx);
        style.colour = Qt::black;

        QWidget window;
        window.resize(300, 100);
        LabelCanvasInlineTextEditor editor("Slanted caret", style, Qt::AlignLeft, text, {}, &window);
        editor.placeInArea(area);
        QVERIFY(focusEditor(window, editor));
        // The caret stands right after "Slanted", in the middle of the line.
        editor.setCursorPosition(7);

        QImage picture(600, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        painter.setPen(QColor(0x06, 0x70, 0xE8));
        painter.drawRect(QRectF(10, 10, 260, 60));
        painter.translate(10, 10);
        // The second argument combines the slant with the scale and shift already set. Without it
        // the slant would replace them, and the editor would be drawn at half the size of the
        // outline.
        painter.setTransform(labelItalicSlantTransform(true, area), true);
        // The offset comes from the editor's real geometry, since placeInArea decides where the
        // widget ends up.
        painter.translate(editor.geometry().topLeft());
        editor.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();

        const QString path = QDir(pictureFolder()).filePath("text-editor-italic-caret.png");
        QVERIFY(picture.save(path));
        qInfo("picture: %s", qPrintable(path));
        QVERIFY(darkPixelsIn(picture, QPolygonF(QRectF(40, 40, 500, 100))) > 50);
    }
};

QEMBRA_TEST_MAIN(TestInlineEditorPictures)
#include "test_inline_editor_pictures.moc"
