#include "app/global_shortcuts.h"

#include "editor/selected_label_commands.h"
#include "forms/popup_field.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"
#include "model/label_preview_edit_bridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isPress(const QKeyEvent &event)
{
    return event.type() == QEvent::KeyPress && !event.isAutoRepeat();
}

bool withCommand(const QKeyEvent &event)
{
    return event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

bool isCommandPress(const QKeyEvent &event, int key)
{
    return isPress(event) && event.key() == key && withCommand(event);
}

// A text field, spin box or in-place editor with the focus keeps the editing keys for its own text: select
// all, the clipboard, undo and redo, Ctrl+D and the arrows. Every editable text widget takes input-method
// text; a read-only field still selects and copies.
bool isTextInputFocused()
{
    const QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return false;
    if (focused->testAttribute(Qt::WA_InputMethodEnabled))
        return true;
    for (const char *textInput : {"QLineEdit", "QAbstractSpinBox", "QTextEdit", "QPlainTextEdit"}) {
        if (focused->inherits(textInput))
            return true;
    }
    return false;
}

// The focused control takes the arrows, with or without Alt, for itself: a text its caret, a field that opens a
// popup (a dropdown, the colour field) its list. An open list stands on a popup layer, which has every key.
bool focusKeepsArrows()
{
    return isTextInputFocused() || qobject_cast<const PopupField *>(QApplication::focusWidget());
}

// Whether the focused control claims the key for itself, as Qt asks before any shortcut: by accepting the key's
// shortcut override (a number field takes Escape while it is being typed in, to take the typing back).
bool focusClaimsKey(const QKeyEvent &event)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return false;
    QKeyEvent claim(QEvent::ShortcutOverride, event.key(), event.modifiers(), event.text());
    claim.ignore();
    QCoreApplication::sendEvent(focused, &claim);
    return claim.isAccepted();
}

} // namespace

GlobalShortcuts::GlobalShortcuts(QWidget *window, QWidget *focusNode)
    : QObject(window), _window(window), _focusNode(focusNode),
      _arrowHold(
          [this](double dx, double dy) -> std::optional<bool> {
              const std::optional<PageItemModel> tab = _isShown() ? selectedLabelTab() : std::nullopt;
              if (!tab)
                  return std::nullopt;
              return LabelPreviewEditBridge::tryNudgeSelectionMm(tab->id, dx, dy);
          },
          &focusKeepsArrows,
          [this] {
              if (_isShown() && _focusNode)
                  _focusNode->setFocus(Qt::ShortcutFocusReason);
          })
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool GlobalShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && _window && watched == _window->windowHandle())
        handleKeyEvent(static_cast<const QKeyEvent &>(*event));
    return QObject::eventFilter(watched, event);
}

bool GlobalShortcuts::handleKeyEvent(const QKeyEvent &event)
{
    // A popup layer over the window is modal: its list or dialog takes the keys pressed while it is open.
    if (!_isShown() || (event.type() == QEvent::KeyPress && PopupLayer::openLayerOver(_window)))
        return false;
    // Every handler sees the event, whatever the earlier ones answered.
    bool handled = _undoRedoKeyHandler(event);
    handled = _saveShortcutKeyHandler(event) || handled;
    handled = _clipboardShortcutKeyHandler(event) || handled;
    handled = _escapeSelectionKeyHandler(event) || handled;
    handled = _arrowHold.handleKey(event) || handled;
    handled = _printShortcutKeyHandler(event) || handled;
    return handled;
}

bool GlobalShortcuts::_isShown() const
{
    return _window && _window->isVisible();
}

bool GlobalShortcuts::_undoRedoKeyHandler(const QKeyEvent &event)
{
    if (!isCommandPress(event, Qt::Key_Z) || isTextInputFocused())
        return false;
    undoSelectedLabel(event.modifiers() & Qt::ShiftModifier);
    return true;
}

bool GlobalShortcuts::_saveShortcutKeyHandler(const QKeyEvent &event)
{
    if (!isCommandPress(event, Qt::Key_S))
        return false;
    saveSelectedLabel(_window, _saveLabel);
    return true;
}

bool GlobalShortcuts::_clipboardShortcutKeyHandler(const QKeyEvent &event)
{
    if (!isPress(event) || !withCommand(event) || isTextInputFocused())
        return false;
    static const QHash<int, void (*)(const QString &)> commands{
        {Qt::Key_X, &LabelPreviewEditBridge::cut},
        {Qt::Key_C, &LabelPreviewEditBridge::copy},
        {Qt::Key_V, &LabelPreviewEditBridge::paste},
        {Qt::Key_A, &LabelPreviewEditBridge::selectAll},
        {Qt::Key_D, &LabelPreviewEditBridge::deleteSelection},
    };
    const auto command = commands.value(event.key());
    const std::optional<PageItemModel> tab = command ? selectedLabelTab() : std::nullopt;
    if (!tab)
        return false;
    command(tab->id);
    return true;
}

bool GlobalShortcuts::_escapeSelectionKeyHandler(const QKeyEvent &event)
{
    // Escape over a dialog or a menu is theirs alone: it closes them and leaves the canvas as it is; so is Escape
    // that a focused field claims.
    if (!isPress(event) || event.key() != Qt::Key_Escape || PopupLayer::openLayerOver(_window)
        || focusClaimsKey(event))
        return false;
    const std::optional<PageItemModel> tab = selectedLabelTab();
    return tab && LabelPreviewEditBridge::tryClearSelection(tab->id);
}

bool GlobalShortcuts::_printShortcutKeyHandler(const QKeyEvent &event)
{
    if (!isCommandPress(event, Qt::Key_P))
        return false;
    if (_isShown())
        printSelectedLabel(_window);
    return true;
}
