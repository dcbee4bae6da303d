#include "model/label_tab_reopening.h"

#include "model/home_provider.h"
#include "model/label_tab_changes.h"

#include <memory>

namespace {

// The label tab with unsaved changes that shows the cloud label `cloudId`, when there is one.
std::optional<QString> unsavedTabWithCloudId(const std::optional<QString> &cloudId)
{
    if (!cloudId || cloudId->isEmpty())
        return std::nullopt;
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.pageType == HomePageType::label && tab.cloudId == cloudId)
            return labelTabChangesProvider(tab.id).unsaved() ? std::optional<QString>(tab.id) : std::nullopt;
    }
    return std::nullopt;
}

// Runs `replace` at once, or when the user lets the tab's changes go; selects the tab when its changes were saved.
void askThenReplace(const std::optional<QString> &cloudId, std::function<void()> replace, std::function<void()> opened)
{
    const std::optional<QString> tabId = unsavedTabWithCloudId(cloudId);
    const AskBeforeReopening &ask = askBeforeReopeningProvider();
    if (!tabId || !ask) {
        replace();
        if (opened)
            opened();
        return;
    }
    ask(*tabId, [tabId = *tabId, replace = std::move(replace), opened = std::move(opened)](ReopenChoice choice) {
        if (choice == ReopenChoice::cancel)
            return;
        // The tab just saved holds the newest label: it stays as it is.
        if (choice == ReopenChoice::keepTab) {
            homePageViewModelProvider().read()->selectPage(tabId);
        } else {
            replace();
            // It shows the stored label now: the changes let go are no longer the tab's.
            LabelTabChanges &changes = labelTabChangesProvider(tabId);
            changes.saved = changes.changes;
        }
        if (opened)
            opened();
    });
}

} // namespace

AskBeforeReopening &askBeforeReopeningProvider()
{
    static AskBeforeReopening ask;
    return ask;
}

void openCloudLabelTab(Json data, const QString &title, const QString &cloudId, std::optional<qint64> cloudVersion,
                       std::function<void()> opened)
{
    auto label = std::make_shared<Json>(std::move(data));
    askThenReplace(
        cloudId,
        [label, title, cloudId, cloudVersion] {
            homePageViewModelProvider().read()->addPageOrSelectByCloudId(std::move(*label), title, cloudId,
                                                                         cloudVersion);
        },
        std::move(opened));
}

void openLabelFileTab(Json data, const QString &title, const QString &filePath, std::optional<QString> cloudId,
                      std::optional<qint64> cloudVersion, std::function<void()> opened)
{
    auto label = std::make_shared<Json>(std::move(data));
    askThenReplace(
        cloudId,
        [label, title, filePath, cloudId, cloudVersion] {
            homePageViewModelProvider().read()->addPageOrSelectByPath(std::move(*label), title, filePath, cloudId,
                                                                      cloudVersion);
        },
        std::move(opened));
}
