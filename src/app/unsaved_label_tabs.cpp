#include "app/unsaved_label_tabs.h"

#include "browser/label_files_chrome.h"
#include "editor/selected_label_commands.h"
#include "model/home_provider.h"
#include "model/label_save_running.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_tab_changes.h"
#include "platform/translations.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const QString saveResult = QStringLiteral("save");
const QString discardResult = QStringLiteral("discard");

bool isUnsaved(const PageItemModel &tab)
{
    return tab.pageType == HomePageType::label && labelTabChangesProvider(tab.id).unsaved();
}

// Text typed in place is part of its label before anything asks whether the label changed: a click on a tab's ×
// or the window's leaves the editor open.
void commitInPlaceEdits()
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.pageType == HomePageType::label)
            LabelPreviewEditBridge::commitInlineEdit(tab.id);
    }
}

bool isSaving(const PageItemModel &tab)
{
    return tab.pageType == HomePageType::label && labelSaveRunningProvider(tab.id).running;
}

// How the user settled a tab with unsaved changes.
enum class Settled { saved, discarded, kept };

// Settles one tab: `saved` also when it has no unsaved changes (any more), `discarded` when the user let them go,
// `kept` after "Cancel" or a failed save. `question` is the translation key of the question, with the tab's title.
void settleTab(const QPointer<QWidget> &context, const QString &tabId, const QString &question,
               std::function<void(Settled)> done)
{
    LabelPreviewEditBridge::commitInlineEdit(tabId);
    const std::optional<PageItemModel> tab = homePageViewModelProvider().read()->labelTab(tabId);
    if (tab && isSaving(*tab)) {
        // The running save may hold every edit: only those made after it are asked about, once it (and a save
        // asked for meanwhile, which starts as it ends) has ended.
        labelSaveRunningProvider(tabId).waitingForRunning.push_back([context, tabId, question, done](bool) {
            if (!context)
                return done(Settled::kept);
            QTimer::singleShot(0, context,
                               [context, tabId, question, done] { settleTab(context, tabId, question, done); });
        });
        return;
    }
    if (!tab || !isUnsaved(*tab))
        return done(Settled::saved);
    if (!context)
        return done(Settled::kept);
    homePageViewModelProvider().read()->selectPage(tabId);
    const QList<LabelFilesDialogChoice> choices{
        {saveResult, trKey(QStringLiteral("unsaved_changes_save")), true, QStringLiteral("unsavedChangesSave")},
        {discardResult, trKey(QStringLiteral("unsaved_changes_discard")), false,
         QStringLiteral("unsavedChangesDiscard")},
        {std::nullopt, trKey(QStringLiteral("cancel")), false, QStringLiteral("unsavedChangesCancel")},
    };
    showLabelFilesChoiceDialog(context, trKey(QStringLiteral("unsaved_changes_title")),
                               trKey(question, {{QStringLiteral("title"), tab->title}}), choices,
                               [context, tabId, question, done](const std::optional<QString> &answer) {
                                   if (answer != saveResult)
                                       return done(answer == discardResult ? Settled::discarded : Settled::kept);
                                   if (!context)
                                       return done(Settled::kept);
                                   saveLabelTab(context, tabId, &LabelSaveService::save,
                                                [context, tabId, question, done](bool saved) {
                                                    // Edits made while it saved are asked about again.
                                                    if (!saved)
                                                        return done(Settled::kept);
                                                    settleTab(context, tabId, question, done);
                                                });
                               });
}

// Settles one tab before it closes: true when it may close.
void settleTabBeforeClosing(const QPointer<QWidget> &context, const QString &tabId, std::function<void(bool)> done)
{
    settleTab(context, tabId, QStringLiteral("unsaved_changes_question"),
              [done](Settled settled) { done(settled != Settled::kept); });
}

void settleFrom(const QPointer<QWidget> &context, QStringList tabIds, std::function<void(bool)> done)
{
    if (tabIds.isEmpty())
        return done(true);
    const QString tabId = tabIds.takeFirst();
    settleTabBeforeClosing(context, tabId, [context, tabIds, done](bool settled) {
        if (!settled)
            return done(false);
        settleFrom(context, tabIds, done);
    });
}

} // namespace

void closeLabelTabAsking(QWidget *context, const QString &tabId, std::function<void(bool closed)> done)
{
    settleTabBeforeClosing(context, tabId, [tabId, done](bool settled) {
        if (settled)
            homePageViewModelProvider().read()->removePage(tabId);
        if (done)
            done(settled);
    });
}

void settleUnsavedLabelTabs(QWidget *context, std::function<void(bool settled)> done)
{
    commitInPlaceEdits();
    QStringList unsaved;
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (isUnsaved(tab) || isSaving(tab))
            unsaved.append(tab.id);
    }
    settleFrom(context, unsaved, std::move(done));
}

void askBeforeReopeningLabelTab(QWidget *context, const QString &tabId, std::function<void(ReopenChoice)> done)
{
    settleTab(context, tabId, QStringLiteral("unsaved_changes_reopen_question"), [done](Settled settled) {
        switch (settled) {
        case Settled::saved: return done(ReopenChoice::keepTab);
        case Settled::discarded: return done(ReopenChoice::replace);
        case Settled::kept: return done(ReopenChoice::cancel);
        }
    });
}

bool anyLabelTabUnsavedOrSaving()
{
    commitInPlaceEdits();
    const QList<PageItemModel> &tabs = homePageViewModelProvider().read()->value();
    return std::any_of(tabs.begin(), tabs.end(), [](const PageItemModel &tab) { return isUnsaved(tab) || isSaving(tab); });
}
