/*
 * Runs a frameless plain-text editor over one table cell. The constructor strips every inset and
 * takes over the cell's font, colours and alignment; typing only reports a layout change, while a
 * style toggle writes to the element held by reference. That element must therefore outlive the
 * editor.
 */
#include "elements/label_table_cell_inline_editor.h"

#include "model/label_table_data.h"
#include "model/map_readers.h"

#include <QTextCursor>
#include <QTextOption>

LabelTableCellInlineEditor::LabelTableCellInlineEditor(const QString &text, const TextLayoutStyle &style,
                                                       Qt::Alignment textAlign, Json &element, int row, int col,
                                                       InlineEditorActions actions, QWidget *parent)
    : InlineEditorBase<QPlainTextEdit>(text, std::move(actions), parent), _element(element), _row(row), _col(col)
{
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(0, 0, 0, 0);
    setViewportMargins(0, 0, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    setFont(inlineEditorFont(style, *this));
    applyInlineEditorColours(*this, style);
    viewport()->setAutoFillBackground(false);
    QTextOption option = document()->defaultTextOption();
    // Only the horizontal part of the alignment is kept; the rest of the document's default option
    // stays as it was.
    option.setAlignment(textAlign & Qt::AlignHorizontal_Mask);
    document()->setDefaultTextOption(option);
    setPlainText(text);
}

void LabelTableCellInlineEditor::replaceText(const QString &text)
{
    setPlainText(text);
    // setPlainText leaves the caret at the start, so it is moved to the end afterwards.
    moveCaret(false);
}

void LabelTableCellInlineEditor::moveCaret(bool toStart)
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(toStart ? QTextCursor::Start : QTextCursor::End);
    // textCursor() returns a copy, so the move shows only once it is set back.
    setTextCursor(cursor);
}

void LabelTableCellInlineEditor::toggleStyle(InlineStyleToggle toggle)
{
    // The effective style is copied before the override is requested, so the toggle flips what the
    // cell shows: with bold set by the table and none in the cell, the override gets false.
    const Json effective = tableEffectiveTextStyleMapAt(_element, _row, _col);
    Json *override = tableMutableStyleOverrideForCell(_element, _row, _col);
    if (!override)
        return;
    switch (toggle) {
    case InlineStyleToggle::bold: (*override)["fontWeight"] = !readBool(effective, "fontWeight"); break;
    case InlineStyleToggle::italic: (*override)["fontStyle"] = !readBool(effective, "fontStyle"); break;
    case InlineStyleToggle::underline:
        (*override)["fontDecoration"] = toggledFontDecoration(int(readWholeNumber(effective, "fontDecoration", 0)));
        break;
    }
}

void LabelTableCellInlineEditor::liveSync()
{
    if (actions().layoutChanged)
        actions().layoutChanged();
}
