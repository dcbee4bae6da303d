#include "model/label_tab_reopening.h"

#include "model/home_provider.h"
#include "model/label_tab_changes.h"

#include <memory>

namespace {

// Runs `replace` at once, or, when the tab it replaces has unsaved changes, when the user lets them go; selects the tab
// when its changes were saved.
void askThenReplace(const std::optional<QString> &replacedTab, std::function<void()> replace,
                    std::function<void()> opened)
{
    const std::optional<QString> tabId =
        replacedTab && labelTabChangesProvider(*replacedTab).unsaved() ? replacedTab : std::nullopt;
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

void openLabelFileTab(Json data, const QString &title, const QString &filePath, std::optional<QString> cloudId,
                      std::optional<qint64> cloudVersion, bool cloudBehind, std::function<void()> opened)
{
    auto label = std::make_shared<Json>(std::move(data));
    askThenReplace(
        homePageViewModelProvider().read()->labelTabTakingFile(filePath, cloudId, cloudVersion, cloudBehind),
        [label, title, filePath, cloudId, cloudVersion, cloudBehind] {
            homePageViewModelProvider().read()->addPageOrSelectByPath(std::move(*label), title, filePath, cloudId,
                                                                      cloudVersion, cloudBehind);
        },
        std::move(opened));
}
