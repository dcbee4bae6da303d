#pragma once

#include "elements/label_inline_editor_base.h"
#include "model/label_json.h"

#include <QLineEdit>

// Edits the text of a text, time or serial-number element in place, on one line: line breaks typed or
// pasted are dropped. Every synced change is written into the element and its box refitted; style
// toggles write the element's own `fontWeight`, `fontStyle` and `fontDecoration`.
class LabelCanvasInlineTextEditor : public InlineEditorBase<QLineEdit> {
public:
    LabelCanvasInlineTextEditor(const QString &text, const TextLayoutStyle &style, Qt::Alignment textAlign,
                                Json &element, InlineEditorActions actions, QWidget *parent = nullptr);

    // The field's place in an area of this size: full width, one line high, centred vertically.
    void placeInArea(const QRectF &area);

protected:
    QString editedText() const override { return text(); }
    void replaceText(const QString &text) override;
    void moveCaret(bool toStart) override;
    void toggleStyle(InlineStyleToggle toggle) override;
    void liveSync() override;

private:
    Json &_element;
};
