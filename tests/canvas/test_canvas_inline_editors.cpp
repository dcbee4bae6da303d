/*
 * Drives the text and table cell editors that a double click opens on the canvas, from opening to
 * the commit of the changed label. Each test builds a harness with one element, double-clicks it
 * and then looks at the editor, the canvas's label data and the collected commits. Typing changes
 * the label data at once, while a commit follows only when the editor is left by Escape or by
 * losing the focus. Focus arrives through the event loop, so tests wait for it before typing or
 * leaving.
 */
#include "helper_canvas_widget.h"

#include "elements/label_text_like_elements.h"
#include "elements/label_text_like_paint.h"

#include "platform/translations.h"

#include "support/pointer.h"
#include "support/test_main.h"

#include <QDir>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// The argument is the JSON text of a whole array, brackets included.
Json labelWith(const QString &elements)
{
    return jsonFrom(QStringLiteral(R"({"width":40.0,"height":30.0,"elements":%1})").arg(elements));
}

void doubleClick(CanvasHarness &harness, QPoint at)
{
    ::doubleClick(harness.area(), at);
}

// The middle of the text a text-like element draws, on the canvas area.
QPoint onDrawnText(CanvasHarness &harness, int index = 0)
{
    // The drawn block is relative to the element's top left corner, so x and y are added to reach
    // label box pixels. The sum ignores rotation, so this serves upright elements only.
    const Json &element = harness.element(index);
    const QPointF centre = labelTextLikeDrawnBlock(element, false).center();
    return harness.areaPoint(element["x"].get<double>() + centre.x(), element["y"].get<double>() + centre.y());
}

} // namespace

class TestCanvasInlineEditors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // With a flash time of 0 the text cursor does not blink, so a grabbed picture does not
        // depend on the moment it is taken.
        QApplication::setCursorFlashTime(0);
        // The run needs QEMBRA_ASSETS to be set: without it the path shrinks to /translations.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("en"));
    }

    void typingThenLeavingCommitsOnce()
    {
        CanvasHarness harness(labelWith(
            R"([{"id":"t","type":"text","content":"Hi","x":100.0,"y":100.0,"width":200.0,"height":40.0,"fontSize":20}])"));
        doubleClick(harness, onDrawnText(harness));
        QCOMPARE(harness.canvas->content().inlineEditingId(), std::optional<QString>(QStringLiteral("t")));
        auto *field = qobject_cast<QLineEdit *>(harness.canvas->inlineEditors().editor());
        QVERIFY(field);
        // Keys sent before the field has the focus would not test real typing, and a field that
        // never had it could not lose it later.
        QTRY_VERIFY(field->hasFocus());
        // The editor lies over the element.
        auto *view = harness.area()->findChild<QGraphicsView *>();
        QVERIFY(view && view->isVisible());
        const double width = harness.element(0)["width"].get<double>();
        // The point is local to the element: half its width of 200 and half its height of 40. The
        // transform carries it to the canvas area, the frame the view's geometry is compared in.
        const QPointF centre = harness.canvas->elementToAreaTransform(QStringLiteral("t"))->map(QPointF(width / 2, 20));
        QVERIFY(view->geometry().contains(centre.toPoint()));

        QTest::keyClicks(field, " there");
        QTRY_COMPARE(harness.element(0)["content"].get<std::string>(), std::string("Hi there"));
        // The canvas already holds "Hi there", yet nothing has been committed: live edits and
        // commits are separate steps.
        QVERIFY(harness.commits.isEmpty());
        // A click elsewhere on the canvas takes the focus.
        harness.press(harness.areaPoint(500, 400));
        harness.release(harness.areaPoint(500, 400));

        QTRY_COMPARE(harness.commits.size(), 1);
        QCOMPARE(harness.commits[0]["elements"][0]["content"].get<std::string>(), std::string("Hi there"));
        QVERIFY(!harness.canvas->content().inlineEditingId());
        QVERIFY(!harness.canvas->inlineEditors().editor());
        // Gives a second commit time to arrive. Without the wait, the count of 1 would merely
        // repeat the check above.
        QTest::qWait(50);
        QCOMPARE(harness.commits.size(), 1);
    }

    void escapeCommitsAndCloses()
    {
        CanvasHarness harness(labelWith(
            R"([{"id":"t","type":"time","content":"noon","x":100.0,"y":100.0,"width":200.0,"height":40.0}])"));
        doubleClick(harness, onDrawnText(harness));
        auto *field = qobject_cast<QLineEdit *>(harness.canvas->inlineEditors().editor());
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, "!");
        QTest::keyClick(field, Qt::Key_Escape);
        // Checked without waiting, so the commit has to happen while the key press is being
        // handled. Escape keeps the typed "!" rather than discarding it.
        QCOMPARE(harness.commits.size(), 1);
        QCOMPARE(harness.commits[0]["elements"][0]["content"].get<std::string>(), std::string("noon!"));
        QVERIFY(!harness.canvas->inlineEditors().editor());
    }

    void onlyTheDrawnTextTakesTheDoubleClick_data()
    {
        QTest::addColumn<QPointF>("at"); // label box pixels
        QTest::addColumn<bool>("opens");
        // A null point stands for the middle of the drawn text, which is only known once the
        // harness exists. A row can therefore not use (0, 0) as a real position.
        QTest::newRow("on the text") << QPointF() << true;
        // The box spans 100..300 × 100..140, so this point is 20 px inside its right edge and at
        // mid-height; the next one is 1 px below its top edge.
        QTest::newRow("right of the text, inside the box") << QPointF(280, 120) << false;
        QTest::newRow("in the padding above it") << QPointF(110, 101) << false;
    }
    void onlyTheDrawnTextTakesTheDoubleClick()
    {
        QFETCH(QPointF, at);
        QFETCH(bool, opens);
        CanvasHarness harness(labelWith(
            R"([{"id":"t","type":"text","content":"Hi","x":100.0,"y":100.0,"width":200.0,"height":40.0,"fontSize":20}])"));
        doubleClick(harness, at.isNull() ? onDrawnText(harness) : harness.areaPoint(at.x(), at.y()));
        QCOMPARE(harness.canvas->content().inlineEditingId().has_value(), opens);
    }

    // Opening the editor and leaving it untouched stores what was shown: the date of that moment or the hint.
    void leavingUntouchedStoresTheShownText_data()
    {
        QTest::addColumn<QString>("element");
        // The format stops at the day, so the text read before opening still equals the stored one
        // when seconds pass in between.
        QTest::newRow("time without content")
            << R"({"id":"t","type":"time","dateFormat":"yyyy-MM-dd","x":100.0,"y":100.0,"width":200.0,"height":40.0})";
        QTest::newRow("text without content")
            << R"({"id":"t","type":"text","x":100.0,"y":100.0,"width":200.0,"height":40.0})";
    }
    void leavingUntouchedStoresTheShownText()
    {
        QFETCH(QString, element);
        CanvasHarness harness(labelWith("[" + element + "]"));
        // Must be read before the editor opens and stores anything, while the element still has no
        // content of its own.
        const QString shown = labelTextLikeShownText(harness.element(0));
        QVERIFY(!shown.isEmpty());
        doubleClick(harness, onDrawnText(harness));
        auto *field = qobject_cast<QLineEdit *>(harness.canvas->inlineEditors().editor());
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        // Moving the focus to the canvas area is what closes the editor here; no key was typed,
        // and still one commit is due.
        harness.area()->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(harness.commits.size(), 1);
        QCOMPARE(QString::fromStdString(harness.commits[0]["elements"][0]["content"].get<std::string>()), shown);
    }

    void lockedElementOpensNothing()
    {
        CanvasHarness harness(labelWith(
            R"([{"id":"t","type":"text","content":"Hi","locked":true,"x":100.0,"y":100.0,"width":200.0,"height":40.0}])"));
        // The click lands on the drawn text, where an unlocked element would open its editor, so
        // only the lock can prevent it.
        doubleClick(harness, onDrawnText(harness));
        QVERIFY(!harness.canvas->content().inlineEditingId());
        QVERIFY(!harness.canvas->inlineEditors().editor());
        // The graphics view that carries an open editor must not have been created either.
        QVERIFY(!harness.area()->findChild<QGraphicsView *>());
    }

    void cellEditorOpensOnTheMergedAnchorAndKeepsLineBreaks()
    {
        CanvasHarness harness(
            labelWith(R"([{"id":"g","type":"table","x":100.0,"y":100.0,"width":200.0,"height":120.0,"rotation":30,
            "tableRows":3,"tableCols":2,"fontSize":12,"fontStyle":true,
            "tableCellRowSpan":[[2,1],[0,1],[1,1]],"tableCellColSpan":[[1,1],[1,1],[1,1]],
            "tableCellContents":[["A","B"],["","D"],["E","F"]]}])"));
        harness.canvas->zoom().zoomByButton(true);
        // The comparison below is exact, so 2.0 has to be one of the steps the zoom buttons stop
        // at.
        while (harness.canvas->viewState().view().scale < 2.0)
            harness.canvas->zoom().zoomByButton(true);
        QCOMPARE(harness.canvas->viewState().view().scale, 2.0);
        // The lower half of the merged region (row 1, column 0), found through the element's own transform.
        const QTransform toArea = *harness.canvas->elementToAreaTransform(QStringLiteral("g"));
        // The 200 × 120 table has columns of 100 px and rows of 40 px, so (50, 60) is the middle
        // of row 1, column 0. The transform is taken after zooming because it includes the zoom
        // along with the rotation of 30°.
        doubleClick(harness, toArea.map(QPointF(50, 60)).toPoint());
        // Cell (0, 0) spans two rows and the span of 0 marks the cell below as covered, so the
        // click resolves to the anchor.
        QCOMPARE(harness.canvas->content().inlineEditingCell(), std::optional<TableCell>(TableCell{0, 0}));
        auto *cell = qobject_cast<QPlainTextEdit *>(harness.canvas->inlineEditors().editor());
        QVERIFY(cell);
        QTRY_VERIFY(cell->hasFocus());
        // In a cell Return adds a line break and leaves the editor open. The stored "A\nx" also
        // shows that typing starts behind the existing text.
        QTest::keyClick(cell, Qt::Key_Return);
        QTest::keyClicks(cell, "x");
        QCoreApplication::processEvents();

        QImage picture = harness.canvas->grab().toImage();
        const QString path = QDir::temp().filePath("qembra-cell-editor-200-rotated.png");
        // Only the saving is checked; the picture itself is meant for looking at.
        QVERIFY(picture.save(path));
        qInfo("picture: %s", qPrintable(path));

        // Counting from here isolates the one commit that leaving the cell must add.
        const qsizetype before = harness.commits.size();
        harness.area()->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(harness.commits.size(), before + 1);
        QCOMPARE(harness.commits.last()["elements"][0]["tableCellContents"][0][0].get<std::string>(),
                 std::string("A\nx"));
        QVERIFY(!harness.canvas->inlineEditors().editor());
    }
};

QEMBRA_TEST_MAIN(TestCanvasInlineEditors)
#include "test_canvas_inline_editors.moc"
