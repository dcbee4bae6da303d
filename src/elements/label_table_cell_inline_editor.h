#pragma once

#include "elements/label_inline_editor_base.h"
#include "model/label_json.h"

#include <QPlainTextEdit>

// Edits the text of one table cell in place, on any number of lines (Enter breaks the line). The text
// reaches the table only through the commit; style toggles write the cell's own style override, starting
// from the cell's effective style.
class LabelTableCellInlineEditor : public InlineEditorBase<QPlainTextEdit> {
public:
    LabelTableCellInlineEditor(const QString &text, const TextLayoutStyle &style, Qt::Alignment textAlign,
                               Json &element, int row, int col, InlineEditorActions actions, QWidget *parent = nullptr);

protected:
    QString editedText() const override { return toPlainText(); }
    void replaceText(const QString &text) override;
    void moveCaret(bool toStart) override;
    void toggleStyle(InlineStyleToggle toggle) override;
    void liveSync() override;

private:
    Json &_element;
    int _row;
    int _col;
};
