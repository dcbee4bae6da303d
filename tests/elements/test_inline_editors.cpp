/*
 * Drives the canvas text editor and the table cell editor with focus, key, clipboard and mouse
 * events, and checks what they write to the element map and report to their host. The recorder's
 * actions collect the reports by name in calls and the committed texts in commits, so tests can
 * compare order as well as content. Live changes reach the map when the event loop runs, which is
 * why tests call processEvents before reading it. Where a test compares the whole call list, it
 * first clears what showing or typing has already reported.
 */
#include "helper_inline_editor.h"

#include "elements/label_canvas_inline_text_editor.h"
#include "elements/label_table_cell_inline_editor.h"
#include "elements/table_cell_edit.h"
#include "model/label_table_data.h"

#include "support/test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace {

// Tests that fetch a column named element hide this function behind the local variable, so they
// call decodeLabelJson directly.
Json element(const char *text)
{
    return decodeLabelJson(text);
}

TextLayoutStyle plainStyle()
{
    // Only the size is set; the other fields keep their defaults, as these tests check behaviour
    // and not looks.
    TextLayoutStyle style;
    style.fontPx = 14;
    return style;
}

// A window holding an editor and a second field that can take the focus away.
struct EditorWindow {
    QWidget window;
    // Owned by the window as its child, so it needs no delete. The window must stay declared above
    // it, because its address is passed as the parent during construction.
    QLineEdit *other = new QLineEdit(&window);

    EditorWindow()
    {
        window.resize(300, 120);
        other->setGeometry(0, 80, 100, 24);
    }
    // Returns false if the window does not become active in time; the tests then stop, since focus
    // cannot be checked in an inactive window. An editor created as a child before this call has
    // taken the focus by the time it returns, and the key tests depend on that.
    bool showAndSettle()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return true;
    }
};

// Records mouse presses and moves that reach it.
class PointerRecorder : public QWidget {
public:
    // Qt passes a mouse event that a child ignores on to its parent, so a count above 0 would mean
    // that the editor let the pointer through.
    int presses = 0;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
};

} // namespace

class TestInlineEditors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void singleLineEditorDropsLineBreaks()
    {
        Json text = element(R"({"type":"text","content":"ab"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("ab", plainStyle(), Qt::AlignLeft, text, recorded.actions(), &shown.window);
        editor->setGeometry(0, 0, 300, 30);
        QVERIFY(shown.showAndSettle());
        QVERIFY(editor->hasFocus());
        // The caret stands after "ab", so the pasted text is appended. Both kinds of line break
        // vanish without a blank in their place: c, d and e follow directly, and the caret ends at
        // 5.
        QGuiApplication::clipboard()->setText("c\r\nd\ne");
        editor->paste();
        QCOMPARE(editor->text(), QString("abcde"));
        QCOMPARE(editor->cursorPosition(), 5);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->text(), QString("abcde"));
    }

    void cellEditorKeepsLineBreaks()
    {
        // The table starts without tableCellContents, so the later check that the key is still
        // absent shows that typing did not write it.
        Json table = element(R"({"type":"table","tableRows":1,"tableCols":1})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor = new LabelTableCellInlineEditor("ab", plainStyle(), Qt::AlignLeft, table, 0, 0,
                                                      recorded.actions(), &shown.window);
        editor->setGeometry(0, 0, 300, 60);
        QVERIFY(shown.showAndSettle());
        QGuiApplication::clipboard()->setText("c\nd");
        editor->paste();
        QTest::keyClick(editor, Qt::Key_Return);
        // The paste and the Return add "c", a break, "d" and a break: 6 characters in all. The
        // caret is now on the empty last line, where a Home that worked by line would leave it at
        // 6.
        QCOMPARE(editor->toPlainText(), QString("abc\nd\n"));
        // Home goes to the start of the whole text, not of the line.
        QTest::keyClick(editor, Qt::Key_Home);
        QCOMPARE(editor->textCursor().position(), 0);
        QTest::keyClick(editor, Qt::Key_End);
        // From position 0 an End that worked by line would stop at 3, before the first break.
        QCOMPARE(editor->textCursor().position(), 6);
        // The text reaches the table only through the commit.
        QVERIFY(!table.contains("tableCellContents"));
        // The focus change is delivered within this call, so the commit can be checked without
        // running the event loop.
        shown.other->setFocus();
        QCOMPARE(recorded.commits, QStringList({"abc\nd\n"}));
    }

    void commitsOnceOnFocusLossAfterFocus()
    {
        Json text = element(R"({"type":"text","content":"ab"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("ab", plainStyle(), Qt::AlignLeft, text, recorded.actions(), &shown.window);
        editor->setGeometry(0, 0, 300, 30);
        QVERIFY(shown.showAndSettle());
        QTest::keyClicks(editor, "cd");
        // The typed letters are written to the map by the event loop and not by the key press
        // itself.
        QCoreApplication::processEvents();
        QCOMPARE(text["content"].get<std::string>(), std::string("abcd"));
        // Drops the reports made by showing and typing, so that the list below holds the end of
        // the edit alone.
        recorded.calls.clear();
        shown.other->setFocus();
        // The order matters: the host gets the text before it is told that the edit is over.
        QCOMPARE(recorded.calls, QStringList({"commit", "finish"}));
        QCOMPARE(recorded.commits, QStringList({"abcd"}));
        // A second loss without having the focus again commits nothing.
        shown.window.setFocus();
        QCOMPARE(recorded.commits.size(), 1);
    }

    // Losing the focus because the whole window went inactive is not the end of an edit. The
    // editor has the focus again when its window comes back, and only moving to another field in
    // that window commits.
    void switchingWindowsKeepsTheEdit()
    {
        Json text = element(R"({"type":"text","content":"ab"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("ab", plainStyle(), Qt::AlignLeft, text, recorded.actions(), &shown.window);
        QVERIFY(shown.showAndSettle());
        QVERIFY(editor->hasFocus());
        QWidget otherWindow;
        otherWindow.show();
        otherWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
        QVERIFY(recorded.commits.isEmpty());
        shown.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.other->setFocus();
        // The text is committed even though nothing was typed.
        QCOMPARE(recorded.commits, QStringList({"ab"}));
    }

    void editorThatNeverHadFocusCommitsNothing()
    {
        Json text = element(R"({"type":"text","content":"ab"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        QVERIFY(shown.showAndSettle());
        // The focus is parked on the other field, so the editor made further down has to take it
        // from there.
        shown.other->setFocus();
        {
            // Never shown: it does not take the focus after its first frame.
            LabelCanvasInlineTextEditor editor("ab", plainStyle(), Qt::AlignLeft, text, recorded.actions());
            QCoreApplication::processEvents();
            QVERIFY(!editor.hadFocus());
        }
        auto *editor =
            new LabelCanvasInlineTextEditor("ab", plainStyle(), Qt::AlignLeft, text, recorded.actions(), &shown.window);
        // A child created after its parent was shown stays hidden until it is shown itself.
        editor->show();
        QCoreApplication::processEvents();
        QVERIFY(editor->hasFocus());
        // Removed by the host while it holds the focus: no commit.
        delete editor;
        // Gives anything still queued by the deleted editor a chance to run before the commits are
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(recorded.commits.isEmpty());
    }

    void liveSyncWritesTheElementOncePerFrame_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("writtenKeys");
        QTest::newRow("text") << R"({"type":"text","content":"a","fontSize":12})" << QStringList({"content"});
        QTest::newRow("time") << R"({"type":"time","content":"a","fontSize":12})" << QStringList({"content"});
        // A serial number keeps the typed text under a second key as well, and both must hold the
        // same string.
        QTest::newRow("serial number") << R"({"type":"serial_number","content":"a","fontSize":12})"
                                       << QStringList({"content", "prefixCode"});
    }
    // Two changes made before the event loop runs, an insertion and a caret move, must lead to a
    // single layout report. One sync then writes the text under each expected key and stores a
    // width.
    void liveSyncWritesTheElementOncePerFrame()
    {
        QFETCH(QString, element);
        QFETCH(QStringList, writtenKeys);
        Json map = decodeLabelJson(element.toStdString());
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("a", plainStyle(), Qt::AlignLeft, map, recorded.actions(), &shown.window);
        QVERIFY(shown.showAndSettle());
        recorded.calls.clear();
        // The insertion happens at the caret, after the "a", which gives "abcd wider text".
        editor->insert("bcd wider text");
        editor->setCursorPosition(2);
        QCoreApplication::processEvents();
        QCOMPARE(recorded.calls, QStringList({"layout"}));
        for (const QString &key : writtenKeys)
            QCOMPARE(map[key.toStdString()].get<std::string>(), std::string("abcd wider text"));
        // The map starts without a width, so this value was written during the edit.
        QVERIFY(map["width"].get<double>() > 40);
    }

    // Toggling replaces the decoration instead of adding to it: line-through (2) becomes underline
    // (1), underline becomes none (0), and a missing key counts as none and so becomes 1.
    void underlineToggle_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("expected");
        QTest::newRow("line-through") << R"({"type":"text","fontDecoration":2})" << 1;
        QTest::newRow("underline") << R"({"type":"text","fontDecoration":1})" << 0;
        QTest::newRow("absent") << R"({"type":"text"})" << 1;
    }
    void underlineToggle()
    {
        QFETCH(QString, element);
        QFETCH(int, expected);
        Json map = decodeLabelJson(element.toStdString());
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("x", plainStyle(), Qt::AlignLeft, map, recorded.actions(), &shown.window);
        QVERIFY(shown.showAndSettle());
        QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(map["fontDecoration"].get<int>(), expected);
    }

    // The decoration is a string where a number is expected. Each step that reads it logs a
    // warning and gives up on its own: the first display, the underline key and the sync after
    // typing. The editor itself stays usable throughout.
    void wrongKindEndsOnlyThatStep()
    {
        Json map = element(R"({"type":"text","content":"x","fontDecoration":"under"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("x", plainStyle(), Qt::AlignLeft, map, recorded.actions(), &shown.window);
        // Drawn, then measured, the editor reads the damaged decoration before any key.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[InlineEdit\\] .*fontDecoration"));
        QVERIFY(shown.showAndSettle());
        // One ignoreMessage covers one message, and the test fails if that message does not come.
        // It is therefore set again before each step that has to warn.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[InlineEdit\\] .*fontDecoration"));
        QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(map["fontDecoration"].get<std::string>(), std::string("under"));
        // A style change is reported only when it was made; the refused toggle leaves both the map
        // and the host alone.
        QVERIFY(!recorded.calls.contains("style"));
        // Measuring reads the decoration too: the sync leaves the element as it was, the edit goes on.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[InlineEdit\\] .*fontDecoration"));
        QTest::keyClicks(editor, "y");
        QCoreApplication::processEvents();
        QCOMPARE(editor->text(), QString("xy"));
        QCOMPARE(map["content"].get<std::string>(), std::string("x"));
    }

    void boldToggleReportsTheStyleThenTheLayout()
    {
        Json map = element(R"({"type":"text","content":"x"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("x", plainStyle(), Qt::AlignLeft, map, recorded.actions(), &shown.window);
        QVERIFY(shown.showAndSettle());
        recorded.calls.clear();
        // Meta is used here and Control in the other tests, as the editor accepts either for its
        // style keys.
        QTest::keyClick(editor, Qt::Key_B, Qt::MetaModifier);
        // The style report comes during the key press itself, while the layout report waits for
        // the event loop below.
        QCOMPARE(recorded.calls, QStringList({"style"}));
        QCOMPARE(map["fontWeight"].get<bool>(), true);
        QCoreApplication::processEvents();
        QCOMPARE(recorded.calls, QStringList({"style", "layout"}));
        QCOMPARE(editor->text(), QString("x"));
    }

    // The cell at row 1, column 0 inherits bold from the table. The toggle starts from that
    // effective value, so the first press turns bold off for the cell, while italic, set nowhere,
    // turns on. The cell at (0, 0) has to keep the table's bold.
    void cellStyleToggleWritesTheCellOverride()
    {
        Json table = element(R"({"type":"table","tableRows":2,"tableCols":2,"fontWeight":true})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor = new LabelTableCellInlineEditor("", plainStyle(), Qt::AlignLeft, table, 1, 0, recorded.actions(),
                                                      &shown.window);
        QVERIFY(shown.showAndSettle());
        QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(tableEffectiveTextStyleMapAt(table, 1, 0)["fontWeight"].get<bool>(), false);
        QCOMPARE(tableEffectiveTextStyleMapAt(table, 1, 0)["fontStyle"].get<bool>(), true);
        QCOMPARE(tableEffectiveTextStyleMapAt(table, 0, 0)["fontWeight"].get<bool>(), true);
        // Each of the two toggles is reported once.
        QCOMPARE(recorded.calls.count("style"), 2);
    }

    void newSourceTextReplacesTheEditedText()
    {
        Json map = element(R"({"type":"text","content":"x"})");
        RecordedEditorActions recorded;
        EditorWindow shown;
        auto *editor =
            new LabelCanvasInlineTextEditor("x", plainStyle(), Qt::AlignLeft, map, recorded.actions(), &shown.window);
        QVERIFY(shown.showAndSettle());
        QTest::keyClicks(editor, "y");
        editor->setSourceText("xy"); // the element now shows what was typed: the edit stays
        QCOMPARE(editor->text(), QString("xy"));
        // A text that differs from the one in the editor wins over the edit, and the caret goes to
        // its end: "from the form" has 13 characters.
        editor->setSourceText("from the form");
        QCOMPARE(editor->text(), QString("from the form"));
        QCOMPARE(editor->cursorPosition(), 13);
    }

    void cellCommitStoresTheTextOfTheAnchor()
    {
        // A column span of 2 at (0, 0) merges the top row, and the 0 beside it marks the covered
        // cell.
        Json table = element(R"({"type":"table","width":100,"height":60,"tableRows":2,"tableCols":2,
            "tableCellRowSpan":[[1,1],[1,1]],"tableCellColSpan":[[2,0],[1,1]]})");
        QVERIFY(!tableCellEditorPlacement(table, 0, 1)); // covered by the merged region at (0, 0)
        const std::optional<TableCellEditorPlacement> placement = tableCellEditorPlacement(table, 0, 0);
        QVERIFY(placement);
        // The columns are 50 wide and the rows 30 high, so the merged cell is 100 by 30. An inset
        // of 2 on every side leaves 96 by 26, starting at (2, 2).
        QCOMPARE(placement->area, QRectF(2, 2, 96, 26));
        storeTableCellText(table, 0, 0, "two\nlines");
        // Row 5 does not exist in a table of 2 rows: the store is ignored and the table does not
        // grow.
        storeTableCellText(table, 5, 0, "outside");
        // The snapshot has the full 2 by 2 shape, with empty strings for cells that were never
        // stored.
        QCOMPARE(tableReadCellContentsSnapshot(table), TableTextGrid({{"two\nlines", ""}, {"", ""}}));
    }

    void dragOnTheEditorDoesNotReachTheCanvas()
    {
        Json map = element(R"({"type":"text","content":"drag me"})");
        RecordedEditorActions recorded;
        PointerRecorder canvas;
        canvas.resize(300, 100);
        // The recorder is the editor's direct parent, the first widget that would receive an
        // ignored event.
        auto *editor =
            new LabelCanvasInlineTextEditor("drag me", plainStyle(), Qt::AlignLeft, map, recorded.actions(), &canvas);
        editor->setGeometry(10, 10, 200, 30);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowActive(&canvas));
        // Positions are relative to the editor: the drag runs from 5 to 80 along its text, well
        // inside its 200 by 30 box.
        QTest::mousePress(editor, Qt::LeftButton, {}, {5, 15});
        QTest::mouseMove(editor, {80, 15});
        QTest::mouseRelease(editor, Qt::LeftButton, {}, {80, 15});
        QCOMPARE(canvas.presses, 0);
        QCOMPARE(canvas.moves, 0);
        // Selecting text with the mouse must not end the edit either.
        QVERIFY(recorded.commits.isEmpty());
    }
};

QEMBRA_TEST_MAIN(TestInlineEditors)
#include "test_inline_editors.moc"
