#include "app/global_shortcuts.h"

#include "elements/label_picture_store.h"
#include "model/home_provider.h"
#include "model/label_canvas_state.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_save_running.h"
#include "model/label_undo_provider.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "print/label_print_service.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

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

// Text fields keep the arrow keys for their cursor; every editable text widget takes input-method text.
bool isEditableTextFocused()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && focused->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

GlobalShortcuts::GlobalShortcuts(QWidget *window, QWidget *focusNode)
    : QObject(window), _window(window), _focusNode(focusNode),
      _arrowHold(
          [this](double dx, double dy) -> std::optional<bool> {
              const std::optional<PageItemModel> tab = _isShown() ? _selectedLabelTab() : std::nullopt;
              if (!tab)
                  return std::nullopt;
              return LabelPreviewEditBridge::tryNudgeSelectionMm(tab->id, dx, dy);
          },
          &isEditableTextFocused,
          [this] {
              if (_isShown() && _focusNode)
                  _focusNode->setFocus(Qt::ShortcutFocusReason);
          })
{
}

bool GlobalShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        handleKeyEvent(static_cast<const QKeyEvent &>(*event));
    return QObject::eventFilter(watched, event);
}

bool GlobalShortcuts::handleKeyEvent(const QKeyEvent &event)
{
    if (!_isShown())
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

std::optional<PageItemModel> GlobalShortcuts::_selectedLabelTab()
{
    std::optional<PageItemModel> tab = homePageViewModelProvider().read()->getSelectPage();
    if (!tab || tab->pageType != HomePageType::label)
        return std::nullopt;
    return tab;
}

std::optional<PageItemModel> GlobalShortcuts::_selectedLabelTabWithEditsCommitted()
{
    const std::optional<PageItemModel> tab = _selectedLabelTab();
    if (!tab)
        return std::nullopt;
    LabelPreviewEditBridge::commitInlineEdit(tab->id);
    return _selectedLabelTab();
}

Json GlobalShortcuts::_labelWithViewKeys(const PageItemModel &tab)
{
    Json label = *tab.data;
    if (const std::optional<LabelCanvasState> view = labelCanvasStateByPageProvider().entry(tab.id))
        writeLabelCanvasState(label, *view);
    return label;
}

bool GlobalShortcuts::_undoRedoKeyHandler(const QKeyEvent &event)
{
    if (!isCommandPress(event, Qt::Key_Z))
        return false;
    _onUndoLabel(event.modifiers() & Qt::ShiftModifier);
    return true;
}

void GlobalShortcuts::_onUndoLabel(bool redo)
{
    const std::optional<PageItemModel> tab = _selectedLabelTab();
    if (!tab)
        return;
    const auto applySnapshot = labelUndoApplierProvider(tab->id).applySnapshot;
    const std::shared_ptr<LabelUndo> history = labelUndoProvider().read(tab->id);
    const std::optional<LabelEditSnapshot> snapshot = redo ? history->redo() : history->undo();
    // Without an editor to show it, the history's cursor has moved all the same.
    if (snapshot && applySnapshot)
        applySnapshot(*snapshot);
}

bool GlobalShortcuts::_saveShortcutKeyHandler(const QKeyEvent &event)
{
    if (!isCommandPress(event, Qt::Key_S))
        return false;
    _onSaveLabel();
    return true;
}

void GlobalShortcuts::_onSaveLabel()
{
    const std::optional<PageItemModel> tab = _selectedLabelTabWithEditsCommitted();
    if (!tab || !tab->data)
        return;
    // A second Ctrl+S while the same tab saves is handled and does nothing; other tabs save freely.
    LabelSaveRunningHolder &saving = labelSaveRunningProvider(tab->id);
    if (saving.running)
        return;
    saving.running = true;
    const QString tabId = tab->id;
    // The tab's own map stays as it is: only its path and cloud fields follow the save.
    try {
        LabelSaveRequest request{tab->title,
                                 _labelWithViewKeys(*tab),
                                 tab->cloudId,
                                 tab->filePath,
                                 tab->cloudVersion,
                                 [tabId](const PictureAddressTable &addresses) { _takeUploadedPictures(tabId, addresses); }};
        _saveLabel(request, this, [this, tabId](const std::optional<LabelSaveOutcome> &outcome) {
            labelSaveRunningProvider(tabId).running = false;
            if (_isShown())
                _afterSave(tabId, outcome);
        });
    } catch (const std::exception &error) {
        // Nothing may leave a key handler; the next Ctrl+S must be able to try again.
        saving.running = false;
        qWarning().noquote() << "[LabelSave] save failed:" << error.what();
        _afterSave(tabId, std::nullopt);
    }
}

void GlobalShortcuts::_afterSave(const QString &tabId, const std::optional<LabelSaveOutcome> &outcome)
{
    const QString failed = trKey(QStringLiteral("save_failed"));
    if (!outcome) {
        _showToastAfterNextFrame(failed);
        return;
    }
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    if (outcome->localSaved)
        tabs.updatePageFilePath(tabId, outcome->filePath);
    tabs.updatePageCloudId(tabId, outcome->cloudId);
    tabs.updatePageCloudVersion(tabId, outcome->cloudVersion);
    recentFilesRefreshProvider().trigger();
    cloudFilesRefreshProvider().trigger();
    _showToastAfterNextFrame(labelSaveOutcomeToast(*outcome, failed, trKey(QStringLiteral("save_success"))));
}

void GlobalShortcuts::_takeUploadedPictures(const QString &tabId, const PictureAddressTable &addresses)
{
    // A picture held since it was pasted from another program is released now that it was checked and sent.
    for (const QString &path : addresses.keys())
        LabelPictureStore::instance().release(path);
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    const QList<PageItemModel> &open = tabs.value();
    const auto tab =
        std::find_if(open.begin(), open.end(), [&tabId](const PageItemModel &page) { return page.id == tabId; });
    if (tab == open.end() || !tab->data)
        return;
    Json label = *tab->data;
    if (applyImageElementAddresses(label, addresses))
        tabs.updateLabelData(std::move(label), tabId);
}

void GlobalShortcuts::_showToastAfterNextFrame(const QString &text)
{
    QTimer::singleShot(0, this, [this, text] {
        if (_isShown())
            Toast::showOver(_window, text);
    });
}

bool GlobalShortcuts::_clipboardShortcutKeyHandler(const QKeyEvent &event)
{
    if (!isPress(event) || !withCommand(event))
        return false;
    static const QHash<int, void (*)(const QString &)> commands{
        {Qt::Key_X, &LabelPreviewEditBridge::cut},
        {Qt::Key_C, &LabelPreviewEditBridge::copy},
        {Qt::Key_V, &LabelPreviewEditBridge::paste},
        {Qt::Key_A, &LabelPreviewEditBridge::selectAll},
        {Qt::Key_D, &LabelPreviewEditBridge::deleteSelection},
    };
    const auto command = commands.value(event.key());
    const std::optional<PageItemModel> tab = command ? _selectedLabelTab() : std::nullopt;
    if (!tab)
        return false;
    command(tab->id);
    return true;
}

bool GlobalShortcuts::_escapeSelectionKeyHandler(const QKeyEvent &event)
{
    if (!isPress(event) || event.key() != Qt::Key_Escape)
        return false;
    const std::optional<PageItemModel> tab = _selectedLabelTab();
    return tab && LabelPreviewEditBridge::tryClearSelection(tab->id);
}

bool GlobalShortcuts::_printShortcutKeyHandler(const QKeyEvent &event)
{
    if (!isCommandPress(event, Qt::Key_P))
        return false;
    _openPrintPreviewForSelectedLabel();
    return true;
}

void GlobalShortcuts::_openPrintPreviewForSelectedLabel()
{
    const std::optional<PageItemModel> tab = _isShown() ? _selectedLabelTabWithEditsCommitted() : std::nullopt;
    if (!tab || !tab->data)
        return;
    // No guard: a second Ctrl+P while one is being prepared starts a second preview.
    LabelPrintService::openPrintPreview(_window, _labelWithViewKeys(*tab), tab->title,
                                        [window = _window](std::optional<QString> failure) {
                                            if (!failure || !window || !window->isVisible())
                                                return;
                                            qWarning().noquote() << "[LabelPrint] preview failed:" << *failure;
                                            Toast::showOver(window, trKey(QStringLiteral("print_failed")));
                                        });
}
