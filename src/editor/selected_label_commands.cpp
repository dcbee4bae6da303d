#include "editor/selected_label_commands.h"

#include "editor/cloud_conflict_choice.h"
#include "editor/label_commit_door.h"
#include "elements/label_picture_store.h"
#include "model/clock.h"
#include "model/home_provider.h"
#include "model/label_canvas_state.h"
#include "model/label_guard.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_save_running.h"
#include "model/label_tab_changes.h"
#include "model/label_undo_provider.h"
#include "model/map_readers.h"
#include "platform/loading_overlay.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "print/label_print_service.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

namespace {

void afterSave(const QPointer<QWidget> &window, const QString &tabId, const SaveLabel &saveLabel,
               const std::optional<LabelSaveOutcome> &outcome)
{
    const QString failed = trKey(QStringLiteral("save_failed"));
    if (!outcome) {
        toastAfterNextFrame(window, failed);
        return;
    }
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    if (outcome->localSaved)
        tabs.updatePageFilePath(tabId, outcome->filePath);
    if (outcome->cloudLabelDeleted) {
        tabs.dropPageCloudLink(tabId);
    } else {
        tabs.updatePageCloudId(tabId, outcome->cloudId);
        tabs.updatePageCloudVersion(tabId, outcome->cloudVersion);
    }
    recentFilesRefreshProvider().trigger();
    cloudFilesRefreshProvider().trigger();
    if (outcome->cloudLabelDeleted && outcome->localSaved) {
        // Kept on this computer only unless the user chooses the cloud: saved again without its link, the label
        // becomes a new cloud label.
        return askAboutDeletedCloudLabel(window, tabId, [window, tabId, saveLabel] {
            labelSaveRunningProvider(tabId).keptLocal = false;
            saveLabelTab(window, tabId, saveLabel);
        });
    }
    if (outcome->cloudConflict && outcome->localSaved) {
        // The user decides what becomes of the cloud copy; the label is safe in its file.
        return askAboutCloudConflict(window, tabId, [window, tabId, saveLabel] {
            labelSaveRunningProvider(tabId).overwriteCloud = true;
            saveLabelTab(window, tabId, saveLabel);
        });
    }
    toastAfterNextFrame(window, labelSaveOutcomeToast(*outcome, failed, trKey(QStringLiteral("save_success"))));
}

std::optional<PageItemModel> labelTabWithEditsCommitted(const QString &tabId)
{
    LabelPreviewEditBridge::commitInlineEdit(tabId);
    std::optional<PageItemModel> tab = homePageViewModelProvider().read()->labelTab(tabId);
    return tab && tab->data ? tab : std::nullopt;
}

void runLabelTabSave(const QPointer<QWidget> &window, const QString &tabId, const SaveLabel &saveLabel);

// The files the open tabs other than this one hold.
QStringList otherTabFiles(const QString &tabId)
{
    QStringList files;
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id != tabId && tab.filePath && !tab.filePath->isEmpty())
            files << *tab.filePath;
    }
    return files;
}

// Tells those waiting for the save that ended, then runs the save asked for meanwhile.
void endLabelTabSave(const QPointer<QWidget> &window, const QString &tabId, const SaveLabel &saveLabel, bool saved)
{
    LabelSaveRunningHolder &saving = labelSaveRunningProvider(tabId);
    saving.running = false;
    for (const LabelSaveRunningHolder::Finished &finished : std::exchange(saving.waitingForRunning, {}))
        finished(saved);
    if (!std::exchange(saving.again, false))
        return;
    saving.waitingForRunning = std::exchange(saving.waitingForAgain, {});
    runLabelTabSave(window, tabId, saveLabel);
}

void runLabelTabSave(const QPointer<QWidget> &window, const QString &tabId, const SaveLabel &saveLabel)
{
    // The tab's latest label, with what its in-place editor shows.
    const std::optional<PageItemModel> tab = labelTabWithEditsCommitted(tabId);
    if (!tab || !window)
        return endLabelTabSave(window, tabId, saveLabel, false);
    labelSaveRunningProvider(tabId).running = true;
    // The changes this copy holds; those made while the save runs stay unsaved.
    const quint64 changes = labelTabChangesProvider(tabId).changes;
    // The tab's own map stays as it is: only its path and cloud fields follow the save.
    try {
        LabelSaveRunningHolder &saving = labelSaveRunningProvider(tabId);
        LabelSaveRequest request{
            labelTitleOf(*tab),
            labelWorkingCopy(*tab),
            tab->cloudId,
            tab->filePath,
            tab->cloudVersion,
            [tabId](const PictureAddressTable &addresses) { takeUploadedPictures(tabId, addresses); },
            saving.cloudUnconfirmed,
            std::exchange(saving.overwriteCloud, false),
            otherTabFiles(tabId),
            saving.keptLocal,
            [tabId] { return labelSaveRunningProvider(tabId).cloudCopyUnconfirmed; }};
        // A save that runs long (a slow upload or cloud) shows that it works; the window stays drawn, and its
        // closing buttons close once the save is done, as closing waits for it.
        auto busy = std::make_shared<DelayedLoadingOverlay>(window, OverlayClosing::live);
        saveLabel(request, window,
                  [window, tabId, saveLabel, changes, busy](const std::optional<LabelSaveOutcome> &outcome) {
                      busy->finish();
                      const bool saved = outcome && outcome->localSaved;
                      if (saved)
                          labelTabChangesProvider(tabId).saved = changes;
                      if (outcome) {
                          LabelSaveRunningHolder &saving = labelSaveRunningProvider(tabId);
                          saving.cloudUnconfirmed = outcome->cloudUnconfirmed;
                          saving.keptLocal = outcome->keptLocal;
                          if (outcome->localSaved)
                              saving.cloudBehind = outcome->cloudBehind;
                      }
                      if (isShown(window))
                          afterSave(window, tabId, saveLabel, outcome);
                      endLabelTabSave(window, tabId, saveLabel, saved);
                  });
    } catch (const std::exception &error) {
        // Nothing may leave a command; the next press must be able to try again.
        qWarning().noquote() << "[LabelSave] save failed:" << error.what();
        afterSave(window, tabId, saveLabel, std::nullopt);
        endLabelTabSave(window, tabId, saveLabel, false);
    }
}

} // namespace

bool isShown(const QPointer<QWidget> &view)
{
    return view && view->isVisible();
}

void addNewLabelPage(Json label)
{
    QString title = guardedLabelStep(QStringLiteral("LabelEditBar"), QStringLiteral("new label"), [&] {
                        return readText(label, "name");
                    }).value_or(QString());
    if (title.isEmpty())
        title = QString::number(systemClock().now().toMSecsSinceEpoch());
    homePageViewModelProvider().read()->addPage(std::move(label), title);
}

std::optional<PageItemModel> selectedLabelTab()
{
    std::optional<PageItemModel> tab = homePageViewModelProvider().read()->getSelectPage();
    if (!tab || tab->pageType != HomePageType::label)
        return std::nullopt;
    return tab;
}

std::optional<PageItemModel> selectedLabelTabWithEditsCommitted()
{
    const std::optional<PageItemModel> tab = selectedLabelTab();
    if (!tab)
        return std::nullopt;
    LabelPreviewEditBridge::commitInlineEdit(tab->id);
    return selectedLabelTab();
}

QString labelTitleOf(const PageItemModel &tab)
{
    return labelSaveRunningProvider(tab.id).labelTitle.value_or(tab.title);
}

Json labelWorkingCopy(const PageItemModel &tab)
{
    Json label = tab.data ? *tab.data : Json::object();
    if (const std::optional<LabelCanvasState> view = labelCanvasStateByPageProvider().entry(tab.id))
        writeLabelCanvasState(label, *view);
    return label;
}

void undoSelectedLabel(bool redo)
{
    const std::optional<PageItemModel> tab = selectedLabelTab();
    if (!tab)
        return;
    const auto applySnapshot = labelUndoApplierProvider(tab->id).applySnapshot;
    const std::shared_ptr<LabelUndo> history = labelUndoProvider().read(tab->id);
    const std::optional<LabelEditSnapshot> snapshot = redo ? history->redo() : history->undo();
    // Without an editor to show it, the history's cursor has moved all the same.
    if (snapshot && applySnapshot)
        applySnapshot(*snapshot);
}

void takeUploadedPictures(const QString &tabId, const PictureAddressTable &addresses)
{
    // A picture held since it was pasted from another program is released now that it was checked and sent.
    for (const QString &path : addresses.keys())
        LabelPictureStore::instance().release(path);
    takeTabPictureAddresses(tabId, addresses);
}

void rotateSelectedLabelView()
{
    const std::optional<PageItemModel> tab = selectedLabelTab();
    if (!tab || !tab->data)
        return;
    guardedLabelStep(QStringLiteral("LabelEditBar"), QStringLiteral("rotate view"), [&] {
        Json rotated = labelWorkingCopy(*tab);
        rotated["viewRotationQuarterTurns"] = (readWholeNumber(rotated, "viewRotationQuarterTurns", 0) + 1) & 3;
        commitTabLabel(tab->id, std::move(rotated));
    });
}

void saveSelectedLabel(QWidget *context, const SaveLabel &saveLabel)
{
    if (const std::optional<PageItemModel> tab = selectedLabelTab())
        saveLabelTab(context, tab->id, saveLabel);
}

void saveLabelTab(QWidget *context, const QString &tabId, const SaveLabel &saveLabel,
                  LabelSaveRunningHolder::Finished finished)
{
    LabelSaveRunningHolder &saving = labelSaveRunningProvider(tabId);
    if (saving.running) {
        // Remembered, not queued: one more save when this one ends covers every press made meanwhile.
        saving.again = true;
        if (finished)
            saving.waitingForAgain.push_back(std::move(finished));
        return;
    }
    if (finished)
        saving.waitingForRunning.push_back(std::move(finished));
    runLabelTabSave(context ? context->window() : nullptr, tabId, saveLabel);
}
void printSelectedLabel(QWidget *context)
{
    const std::optional<PageItemModel> tab = selectedLabelTabWithEditsCommitted();
    if (!tab || !tab->data)
        return;
    // No guard: a second press while one is being prepared starts a second preview.
    LabelPrintService::openPrintPreview(
        context->window(), labelWorkingCopy(*tab), tab->title,
        [window = QPointer<QWidget>(context->window())](std::optional<LabelFailureMessage> failure) {
            if (!failure || !isShown(window))
                return;
            qWarning().noquote() << "[LabelPrint] preview failed:" << failure->console;
            Toast::showOver(window, failure->toast);
        });
}

void toastAfterNextFrame(QWidget *context, const QString &message)
{
    if (!context)
        return;
    const QPointer<QWidget> window = context->window();
    QTimer::singleShot(0, window, [window, message] {
        if (isShown(window))
            Toast::showOver(window, message);
    });
}
