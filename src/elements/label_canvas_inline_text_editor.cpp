/*
 * A one-line edit field laid over an element, working on the caller's map through a reference, so
 * the map must outlive the editor. The validator keeps line breaks out of the text, and liveSync
 * writes the text to the map before it tells the owner that the layout changed.
 */
#include "elements/label_canvas_inline_text_editor.h"

#include "elements/label_text_like_elements.h"
#include "model/element_kinds.h"
#include "model/map_readers.h"

#include <QValidator>

namespace {

// Accepts everything, taking out the line breaks.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override
    {
        // Breaks left of the caret are counted before they are removed, since the caret must move
        // back by that many: in "a\nb" a caret at 3 goes to 2.
        const qsizetype before =
            input.left(position).count(QLatin1Char('\r')) + input.left(position).count(QLatin1Char('\n'));
        input.remove(QLatin1Char('\r'));
        input.remove(QLatin1Char('\n'));
        position -= int(before);
        return Acceptable;
    }
};

} // namespace

LabelCanvasInlineTextEditor::LabelCanvasInlineTextEditor(const QString &text, const TextLayoutStyle &style,
                                                         Qt::Alignment textAlign, Json &element,
                                                         InlineEditorActions actions, QWidget *parent)
    : InlineEditorBase<QLineEdit>(text, std::move(actions), parent), _element(element)
{
    // The editor is the validator's parent and deletes it.
    setValidator(new SingleLineValidator(this));
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setFont(inlineEditorFont(style, *this));
    applyInlineEditorColours(*this, style);
    // Only the horizontal part of the given alignment counts; the line is always centred
    // vertically.
    setAlignment((textAlign & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    setText(text);
}

void LabelCanvasInlineTextEditor::placeInArea(const QRectF &area)
{
    const int lineHeight = sizeHint().height();
    setGeometry(QRectF(area.left(), area.center().y() - lineHeight / 2.0, area.width(), lineHeight).toRect());
}

void LabelCanvasInlineTextEditor::replaceText(const QString &text)
{
    setText(text);
    end(false);
}

void LabelCanvasInlineTextEditor::moveCaret(bool toStart)
{
    setCursorPosition(toStart ? 0 : int(text().size()));
}

void LabelCanvasInlineTextEditor::toggleStyle(InlineStyleToggle toggle)
{
    switch (toggle) {
    case InlineStyleToggle::bold: _element["fontWeight"] = !readBool(_element, "fontWeight"); break;
    case InlineStyleToggle::italic: _element["fontStyle"] = !readBool(_element, "fontStyle"); break;
    case InlineStyleToggle::underline:
        // Unlike the two flags above, the decoration is a number, with 0 as its fallback.
        _element["fontDecoration"] = toggledFontDecoration(int(readWholeNumber(_element, "fontDecoration", 0)));
        break;
    }
}

void LabelCanvasInlineTextEditor::liveSync()
{
    const QString edited = text();
    // The map is updated first, so that a layoutChanged handler reading it finds the new text. The
    // handler is optional and is called even when the element is not text-like.
    if (labelElementTraits(_element).textLike)
        commitLabelTextLikeInlineEdit(_element, edited);
    if (actions().layoutChanged)
        actions().layoutChanged();
}
