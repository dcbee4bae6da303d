#pragma once

#include "model/map_readers.h"
#include "model/text_layout_style.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

// What an in-place editor reports, in this order: after typing, layoutChanged; after a style toggle,
// styleChanged and then, after the frame, layoutChanged; on leaving the editor, commit and then finish.
struct InlineEditorActions {
    std::function<void(const QString &)> commit;
    std::function<void()> styleChanged;
    std::function<void()> finish;
    std::function<void()> layoutChanged;
};

enum class InlineStyleToggle { bold, italic, underline };

// The new `fontDecoration` of an underline toggle: 0 from 1, otherwise 1 (a line-through becomes an underline).
inline int toggledFontDecoration(int current)
{
    return current == 1 ? 0 : 1;
}

// Runs one editor step; a key of the wrong JSON kind ends only that step, with one console line.
void runInlineEditorStep(const std::function<void()> &step);

// What the canvas asks of an open editor beyond its widget.
class InlineEditorControl {
public:
    virtual ~InlineEditorControl() = default;
    // Commits and finishes as leaving the editor does (a save or a print must take what is shown); once:
    // leaving it afterwards commits nothing more.
    virtual void commitAndFinish() = 0;
    // Takes the keyboard focus with the caret at the end, once, if it is shown: the canvas asks while it handles
    // the press that opened the editor, so that keys typed after that press come here however late the window
    // gets to them. An editor nobody asks takes it after the first frame.
    virtual void takeFocus() = 0;
};

// The font an editor shows a label text style in, at its fractional pixel size.
QFont inlineEditorFont(const TextLayoutStyle &style, const QWidget &widget);
// Text colour and a transparent ground, so the label shows through around the text.
void applyInlineEditorColours(QWidget &widget, const TextLayoutStyle &style);

// The behaviour both in-place editors share over their text field: when asked, or else after the first frame, it
// takes the focus with the caret at the end; every change of text, caret or selection schedules one live sync for the
// end of the frame; losing the focus within the window after having had it commits and finishes, once; Home and End go
// to the very start and end of the whole text; Ctrl or Meta with B, I or U toggles bold, italic or underline. Removal
// commits nothing. Key repeats pass on unchanged.
template <typename Field>
class InlineEditorBase : public Field, public InlineEditorControl {
public:
    // The text the element shows now; a new one replaces the edited text unless the two already agree.
    void setSourceText(const QString &text)
    {
        if (text != _sourceText && text != editedText())
            replaceText(text);
        _sourceText = text;
    }
    bool hadFocus() const { return _hadFocus; }

    void commitAndFinish() override
    {
        if (_hadFocus)
            leave();
    }

    void takeFocus() override
    {
        if (_focusTaken || !this->isVisible())
            return;
        _focusTaken = true;
        this->setFocus(Qt::OtherFocusReason);
        moveCaret(false);
    }

protected:
    InlineEditorBase(const QString &text, InlineEditorActions actions, QWidget *parent)
        : Field(parent), _sourceText(text), _actions(std::move(actions))
    {
        QObject::connect(this, &Field::textChanged, this, [this] { scheduleSync(); });
        QObject::connect(this, &Field::cursorPositionChanged, this, [this] { scheduleSync(); });
        QObject::connect(this, &Field::selectionChanged, this, [this] { scheduleSync(); });
        QTimer::singleShot(0, this, [this] { takeFocus(); });
    }

    virtual QString editedText() const = 0;
    virtual void replaceText(const QString &text) = 0;
    // To the start of the whole text, or to its end.
    virtual void moveCaret(bool toStart) = 0;
    virtual void toggleStyle(InlineStyleToggle toggle) = 0;
    virtual void liveSync() = 0;

    const InlineEditorActions &actions() const { return _actions; }

    void scheduleSync()
    {
        if (_syncScheduled)
            return;
        _syncScheduled = true;
        QTimer::singleShot(0, this, [this] {
            _syncScheduled = false;
            if (this->isVisible())
                runInlineEditorStep([this] { liveSync(); });
        });
    }

    void focusInEvent(QFocusEvent *event) override
    {
        _hadFocus = true;
        Field::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        Field::focusOutEvent(event);
        // The window losing activation or a context menu opening leaves the focus with the editor.
        const bool focusStays =
            event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
        if (!_hadFocus || focusStays || !this->isVisible())
            return;
        leave();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->isAutoRepeat()) {
            Field::keyPressEvent(event);
            return;
        }
        if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
            moveCaret(event->key() == Qt::Key_Home);
            event->accept();
            return;
        }
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        const std::optional<InlineStyleToggle> toggle =
            !command                    ? std::nullopt
            : event->key() == Qt::Key_B ? std::optional(InlineStyleToggle::bold)
            : event->key() == Qt::Key_I ? std::optional(InlineStyleToggle::italic)
            : event->key() == Qt::Key_U ? std::optional(InlineStyleToggle::underline)
                                        : std::nullopt;
        if (!toggle) {
            Field::keyPressEvent(event);
            return;
        }
        runInlineEditorStep([&] {
            toggleStyle(*toggle);
            if (_actions.styleChanged)
                _actions.styleChanged();
        });
        scheduleSync();
        this->update();
        event->accept();
    }

private:
    void leave()
    {
        _hadFocus = false;
        runInlineEditorStep([this] {
            if (_actions.commit)
                _actions.commit(editedText());
        });
        if (_actions.finish)
            _actions.finish();
    }

    QString _sourceText;
    InlineEditorActions _actions;
    bool _hadFocus = false;
    bool _focusTaken = false;
    bool _syncScheduled = false;
};
