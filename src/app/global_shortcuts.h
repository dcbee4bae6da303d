#pragma once

#include "app/arrow_nudge_hold.h"
#include "model/page_item_model.h"
#include "services/label_save_service.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// The main window's keyboard shortcuts for the selected label tab, wherever the focus is inside the
// window: save, print, undo and redo, the clipboard keys, Escape and the arrow nudges. Every handler
// sees every key event (auto-repeats are never acted on), and the focused widget gets the event too.
class GlobalShortcuts : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; `focusNode` takes the focus back after a nudge.
    GlobalShortcuts(QWidget *window, QWidget *focusNode);

    // Routes one key event through the handlers; true when any of them handled it.
    bool handleKeyEvent(const QKeyEvent &event);

    ArrowNudgeHold &arrowHold() { return _arrowHold; }

    // How a label is saved (the label save service unless replaced).
    using SaveLabel = std::function<void(const LabelSaveRequest &, QObject *context, LabelSaveDone)>;
    void setSaveLabel(SaveLabel saveLabel) { _saveLabel = std::move(saveLabel); }

protected:
    // Watches the main window's native window, which every key event of the window passes first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _isShown() const;
    // The selected tab when it is a label tab.
    static std::optional<PageItemModel> _selectedLabelTab();
    // The same after the open in-place editor of its canvas has committed what it shows.
    static std::optional<PageItemModel> _selectedLabelTabWithEditsCommitted();
    // The tab's map with its canvas view under the five view keys, when the view ever changed.
    static Json _labelWithViewKeys(const PageItemModel &tab);

    bool _undoRedoKeyHandler(const QKeyEvent &event);
    bool _saveShortcutKeyHandler(const QKeyEvent &event);
    bool _clipboardShortcutKeyHandler(const QKeyEvent &event);
    bool _escapeSelectionKeyHandler(const QKeyEvent &event);
    bool _printShortcutKeyHandler(const QKeyEvent &event);

    void _onUndoLabel(bool redo);
    void _onSaveLabel();
    void _afterSave(const QString &tabId, const std::optional<LabelSaveOutcome> &outcome);
    // The tab's image elements still naming an uploaded path take its address, without an undo step.
    static void _takeUploadedPictures(const QString &tabId, const PictureAddressTable &addresses);
    void _showToastAfterNextFrame(const QString &text);
    void _openPrintPreviewForSelectedLabel();

    QPointer<QWidget> _window;
    QPointer<QWidget> _focusNode;
    SaveLabel _saveLabel = &LabelSaveService::save;
    ArrowNudgeHold _arrowHold;
};
