#pragma once

#include "app/arrow_nudge_hold.h"
#include "editor/selected_label_commands.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// The main window's keyboard shortcuts for the selected label tab, wherever the focus is inside the
// window: save, print, undo and redo, the clipboard keys, Escape and the arrow nudges. Every handler
// sees every key event (auto-repeats are never acted on), and the focused widget gets the event too. While a
// text field, spin box or in-place editor has the focus, undo and redo, the clipboard keys and the arrows are
// the field's, and while a dropdown has it the arrows are the dropdown's; save, print and Escape still act on
// the label, Escape unless the field claims it (a number field taking back what was typed).
class GlobalShortcuts : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; `focusNode` takes the focus back after a nudge.
    GlobalShortcuts(QWidget *window, QWidget *focusNode);

    // Routes one key event through the handlers; true when any of them handled it.
    bool handleKeyEvent(const QKeyEvent &event);

    ArrowNudgeHold &arrowHold() { return _arrowHold; }

    // How a label is saved (the label save service unless replaced).
    void setSaveLabel(SaveLabel saveLabel) { _saveLabel = std::move(saveLabel); }

protected:
    // Watches the application for the key events of the main window's native window, which every key event of the
    // window passes first. Qt makes that native window anew when the window first holds a view drawn through
    // OpenGL (the customer-service web view): a filter on the native window itself would be lost with it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _isShown() const;
    bool _undoRedoKeyHandler(const QKeyEvent &event);
    bool _saveShortcutKeyHandler(const QKeyEvent &event);
    bool _clipboardShortcutKeyHandler(const QKeyEvent &event);
    bool _escapeSelectionKeyHandler(const QKeyEvent &event);
    bool _printShortcutKeyHandler(const QKeyEvent &event);

    QPointer<QWidget> _window;
    QPointer<QWidget> _focusNode;
    SaveLabel _saveLabel = &LabelSaveService::save;
    ArrowNudgeHold _arrowHold;
};
