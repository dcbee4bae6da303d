#include "app/unsaved_label_tabs.h"

#include "browser/label_files_chrome.h"
#include "editor/selected_label_commands.h"
#include "model/home_provider.h"
#include "model/label_tab_changes.h"
#include "platform/translations.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

const QString saveResult = QStringLiteral("save");
const QString discardResult = QStringLiteral("discard");

std::optional<PageItemModel> openLabelTab(const QString &tabId)
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == tabId && tab.pageType == HomePageType::label)
            return tab;
    }
    return std::nullopt;
}

bool isUnsaved(const PageItemModel &tab)
{
    return tab.pageType == HomePageType::label && labelTabChangesProvider(tab.id).unsaved();
}

// Settles one tab: true when it has no unsaved changes (any more), was saved, or the user let them go.
void settleTab(const QPointer<QWidget> &context, const QString &tabId, std::function<void(bool)> done)
{
    const std::optional<PageItemModel> tab = openLabelTab(tabId);
    if (!tab || !isUnsaved(*tab))
        return done(true);
    if (!context)
        return done(false);
    homePageViewModelProvider().read()->selectPage(tabId);
    const QList<LabelFilesDialogChoice> choices{
        {saveResult, trKey(QStringLiteral("unsaved_changes_save")), true, QStringLiteral("unsavedChangesSave")},
        {discardResult, trKey(QStringLiteral("unsaved_changes_discard")), false,
         QStringLiteral("unsavedChangesDiscard")},
        {std::nullopt, trKey(QStringLiteral("cancel")), false, QStringLiteral("unsavedChangesCancel")},
    };
    showLabelFilesChoiceDialog(
        context, trKey(QStringLiteral("unsaved_changes_title")),
        trKey(QStringLiteral("unsaved_changes_question"), {{QStringLiteral("title"), tab->title}}), choices,
        [context, tabId, done](const std::optional<QString> &answer) {
            if (answer != saveResult)
                return done(answer == discardResult);
            if (!context)
                return done(false);
            saveLabelTab(context, tabId, &LabelSaveService::save, [context, tabId, done](bool saved) {
                // Edits made while it saved are asked about again.
                if (!saved)
                    return done(false);
                settleTab(context, tabId, done);
            });
        });
}

void settleFrom(const QPointer<QWidget> &context, QStringList tabIds, std::function<void(bool)> done)
{
    if (tabIds.isEmpty())
        return done(true);
    const QString tabId = tabIds.takeFirst();
    settleTab(context, tabId, [context, tabIds, done](bool settled) {
        if (!settled)
            return done(false);
        settleFrom(context, tabIds, done);
    });
}

} // namespace

void closeLabelTabAsking(QWidget *context, const QString &tabId, std::function<void(bool closed)> done)
{
    settleTab(context, tabId, [tabId, done](bool settled) {
        if (settled)
            homePageViewModelProvider().read()->removePage(tabId);
        if (done)
            done(settled);
    });
}

void settleUnsavedLabelTabs(QWidget *context, std::function<void(bool settled)> done)
{
    QStringList unsaved;
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (isUnsaved(tab))
            unsaved.append(tab.id);
    }
    settleFrom(context, unsaved, std::move(done));
}

bool anyLabelTabUnsaved()
{
    const QList<PageItemModel> &tabs = homePageViewModelProvider().read()->value();
    return std::any_of(tabs.begin(), tabs.end(), &isUnsaved);
}
