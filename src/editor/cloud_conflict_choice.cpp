/*
 * Asks the user what to do when a tab's cloud copy has changed or is gone, and carries out the
 * answer. Both questions look the tab up first, show a dialog whose choices carry result strings,
 * and compare the answer with those strings in a callback. Saving is left to the function the
 * caller passed in. Opening the cloud copy fetches it first, then sets up a keeper for the asking
 * tab's undo history and adds the new page.
 */
#include "editor/cloud_conflict_choice.h"

#include "browser/label_files_chrome.h"
#include "editor/selected_label_commands.h"
#include "model/home_provider.h"
#include "model/label_file_path_utils.h"
#include "model/label_undo_provider.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"
#include "services/service_answer_readers.h"
#include "services/service_texts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {

// These strings tie a button to the branch its answer takes; the words on the button come from the
// translations.
const QString saveOverResult = QStringLiteral("saveOver");
const QString openCopyResult = QStringLiteral("openCopy");
const QString saveAsNewResult = QStringLiteral("saveAsNew");

// Keeps a tab's undo history while another tab is in front, until the tab is in front again (its page keeps it then)
// or closed. The history of a tab left for another goes; but a tab the program itself put behind the cloud copy keeps
// its edits undoable for when the user comes back.
class UndoHistoryKeeper : public QObject {
public:
    // The application is the parent, so a keeper whose tab never comes back to the front is still
    // freed at exit.
    explicit UndoHistoryKeeper(const QString &tabId) : QObject(QCoreApplication::instance())
    {
        // The callback is empty because the observation is wanted only for keeping the history
        // held.
        _history = labelUndoProvider().observe(tabId, this, [] {});
        _tabs = homePageViewModelProvider().observe(this, [this, tabId] {
            const std::optional<PageItemModel> tab = homePageViewModelProvider().read()->labelTab(tabId);
            // Deletion is put off because this runs inside the keeper's own observer; deleting at
            // once would destroy the callback while it is running.
            if (!tab || tab->isSelected)
                deleteLater();
        });
    }

private:
    Observation _history;
    Observation _tabs;
};

// The cloud copy as the service holds it now, in a tab of its own: the tab that asked keeps its label and its undo
// history.
void openCloudCopyInNewTab(const QPointer<QWidget> &window, const QString &tabId, const QString &cloudId,
                           const QString &tabTitle)
{
    LabelCloudSaveService::getInfo(
        cloudId, window, [window, tabId, cloudId, tabTitle](const ServiceResult<Json> &info) {
            // There are two ways to have no payload: the request failed, or it succeeded with
            // content that can't be read as a label. The toast below tells them apart.
            const std::optional<Json> payload =
                info.succeeded() ? LabelCloudSaveService::payloadOf(*info.value) : std::nullopt;
            if (!payload) {
                // The window may have been closed or hidden while the request ran; the QPointer is
                // null once it is destroyed.
                if (window && window->isVisible())
                    Toast::showOver(window, info.succeeded() ? trKey(QStringLiteral("cloud_label_payload_invalid"))
                                                             : localizedCloudError(info.error));
                return;
            }
            const QString title = readServiceText(*info.value, "title").value_or(QString());
            // Made before the page is added, so the history is already held when the new tab takes
            // the front. The keeper deletes itself, which is why no pointer is stored.
            new UndoHistoryKeeper(tabId);
            // A missing or empty title from the service falls back to the title of the tab that
            // asked.
            homePageViewModelProvider().read()->addPage(*payload, title.isEmpty() ? tabTitle : title,
                                                        cloudLabelFilePath(cloudId), cloudId,
                                                        readServiceInteger(*info.value, "version"));
        });
}

} // namespace

void askAboutCloudConflict(QWidget *context, const QString &tabId, std::function<void()> saveOver)
{
    // A tab that is closed or has no cloud id gets no dialog, and `saveOver` is not called.
    const std::optional<PageItemModel> tab = homePageViewModelProvider().read()->labelTab(tabId);
    if (!context || !tab || !tab->cloudId)
        return;
    const QList<LabelFilesDialogChoice> choices{
        {saveOverResult, trKey(QStringLiteral("cloud_conflict_save_over")), true, QStringLiteral("cloudConflictSaveOver")},
        {openCopyResult, trKey(QStringLiteral("cloud_conflict_open_copy")), false,
         QStringLiteral("cloudConflictOpenCopy")},
        {std::nullopt, trKey(QStringLiteral("cancel")), false, QStringLiteral("cloudConflictCancel")},
    };
    const QPointer<QWidget> window = context->window();
    // The callback takes copies of the cloud id and title, so the answer concerns the label the
    // user was asked about even if the tab changes meanwhile.
    showLabelFilesChoiceDialog(
        window, trKey(QStringLiteral("cloud_conflict_title")),
        trKey(QStringLiteral("cloud_conflict_question"), {{QStringLiteral("title"), labelTitleOf(*tab)}}), choices,
        [window, tabId, cloudId = *tab->cloudId, title = labelTitleOf(*tab),
         saveOver](const std::optional<QString> &answer) {
            // Cancel carries no value, so it equals neither string and nothing happens.
            if (answer == saveOverResult)
                saveOver();
            else if (answer == openCopyResult)
                openCloudCopyInNewTab(window, tabId, cloudId, title);
        });
}

void askAboutDeletedCloudLabel(QWidget *context, const QString &tabId, std::function<void()> saveAsNew)
{
    const std::optional<PageItemModel> tab = homePageViewModelProvider().read()->labelTab(tabId);
    // No cloud id is asked for here, unlike in the conflict question, as the tab has already lost
    // its link.
    if (!context || !tab)
        return;
    const QList<LabelFilesDialogChoice> choices{
        {saveAsNewResult, trKey(QStringLiteral("cloud_deleted_save_new")), true, QStringLiteral("cloudDeletedSaveNew")},
        {std::nullopt, trKey(QStringLiteral("cloud_deleted_keep_local")), false,
         QStringLiteral("cloudDeletedKeepLocal")},
    };
    showLabelFilesChoiceDialog(
        context->window(), trKey(QStringLiteral("cloud_deleted_title")),
        trKey(QStringLiteral("cloud_deleted_question"), {{QStringLiteral("title"), labelTitleOf(*tab)}}), choices,
        [saveAsNew](const std::optional<QString> &answer) {
            // Keeping the label local has no value and needs no action.
            if (answer == saveAsNewResult)
                saveAsNew();
        });
}
