/*
 * Keeps the list of open tabs as one observed value and decides whether an opened label reuses a
 * tab or gets its own. Changes are made on a copy of the list, which is then published whole
 * through set, so a selection move and a data change can arrive together. Opening by path or by
 * cloud id first looks for a fitting tab and falls back to addPage. Label data is held through
 * shared pointers to const, so copying the list does not copy the labels. The functions at the end
 * hand out the shared instances of the tab model, the refresh counters and the last-prompt
 * notifier.
 */
#include "model/home_provider.h"

#include "model/label_file_path_utils.h"
#include "model/label_save_running.h"
#include "model/label_tab_changes.h"
#include "platform/trace_log.h"

#include <QUuid>
#include <QtDebug>

#include <algorithm>

// An id that belongs to no tab leaves the whole list unselected; addPage relies on this to clear
// the old selection before it appends the new tab.
static QList<PageItemModel> withOnlySelected(const QList<PageItemModel> &tabs, const QString &selectedId)
{
    QList<PageItemModel> next;
    next.reserve(tabs.size());
    for (const PageItemModel &tab : tabs)
        next.append(tab.copyWith({.isSelected = tab.id == selectedId}));
    return next;
}

// The home tab starts out selected and not closable, and removePage ignores tabs that are not
// closable.
HomePageViewModel::HomePageViewModel()
    : Observable({PageItemModel{
        .id = PageItemModel::homeId,
        .title = QStringLiteral("Qembra"),
        .isSelected = true,
        .closable = false,
        .pageType = HomePageType::home,
    }})
{
}

QString HomePageViewModel::addPage(Json data, const QString &title, std::optional<QString> filePath,
                                   std::optional<QString> cloudId, std::optional<qint64> cloudVersion)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<PageItemModel> next = withOnlySelected(value(), id);
    next.append(PageItemModel{
        .id = id,
        .title = title,
        .isSelected = true,
        .closable = true,
        .pageType = HomePageType::label,
        .data = std::make_shared<const Json>(std::move(data)),
        .filePath = std::move(filePath),
        .cloudId = std::move(cloudId),
        .cloudVersion = cloudVersion,
    });
    qCInfo(qembraTrace).noquote() << "addPage" << id;
    set(std::move(next));
    return id;
}

// Applies the changes to the first label tab that matches and deselects the others in the same new
// list, so observers do not see a state with two selected tabs or none. Without a match it returns
// false and publishes nothing.
template <typename Predicate>
bool HomePageViewModel::refreshAndSelectFirstLabel(Predicate matches, PageItemModel::Changes changes)
{
    const QList<PageItemModel> &tabs = value();
    const auto found = std::find_if(tabs.begin(), tabs.end(), [&](const PageItemModel &tab) {
        return tab.pageType == HomePageType::label && matches(tab);
    });
    if (found == tabs.end())
        return false;
    const QString id = found->id;
    changes.isSelected = true;
    QList<PageItemModel> next;
    next.reserve(tabs.size());
    for (const PageItemModel &tab : tabs)
        next.append(tab.id == id ? tab.copyWith(changes) : tab.copyWith({.isSelected = false}));
    set(std::move(next));
    return true;
}

// There are three outcomes, tried in this order: a tab that may take the file gets the new data,
// title, path and cloud link; a tab that merely shows the same path is selected and the passed
// data is dropped; otherwise a new tab opens. Swapping the first two checks would leave a tab of
// the same cloud label with its old data.
void HomePageViewModel::addPageOrSelectByPath(Json data, const QString &title, const QString &filePath,
                                              std::optional<QString> cloudId, std::optional<qint64> cloudVersion,
                                              bool cloudBehind)
{
    if (const std::optional<QString> taking = labelTabTakingFile(filePath, cloudId, cloudVersion, cloudBehind)) {
        refreshAndSelectFirstLabel([&](const PageItemModel &tab) { return tab.id == *taking; },
                                   {.title = title,
                                    .data = std::make_shared<const Json>(std::move(data)),
                                    .filePath = filePath,
                                    .cloudId = cloudId,
                                    .cloudVersion = cloudVersion});
        return;
    }
    if (const std::optional<QString> open = labelTabShowingFile(filePath)) {
        selectPage(*open);
        return;
    }
    addPage(std::move(data), title, filePath, std::move(cloudId), cloudVersion);
}

std::optional<QString> HomePageViewModel::labelTabTakingFile(const QString &filePath,
                                                             const std::optional<QString> &cloudId,
                                                             std::optional<qint64> cloudVersion, bool cloudBehind) const
{
    // Without a cloud id no tab can take the file, and the caller goes on to compare paths alone.
    if (!cloudId || cloudId->isEmpty())
        return std::nullopt;
    // One file never shows in two tabs.
    if (const std::optional<QString> showing = labelTabShowingFile(filePath))
        return labelTab(*showing)->cloudId == cloudId ? showing : std::nullopt;
    // Numbered files of one label (a conflict's cloud copy, the version kept after saving over the cloud copy) are
    // documents of their own, to be compared side by side.
    const auto sameVersion = [&](const PageItemModel &tab) {
        // A version missing on either side counts as a match: 7 and 7 match, 7 and 8 do not, and
        // none against 8 does. Both the incoming file (cloudBehind) and the open tab must stand
        // level with the cloud.
        return !cloudBehind && labelTabSavedAsItsCloudVersion(tab.id)
               && (!cloudVersion || !tab.cloudVersion || *cloudVersion == *tab.cloudVersion);
    };
    for (const PageItemModel &tab : value()) {
        if (tab.pageType == HomePageType::label && tab.cloudId == cloudId && sameVersion(tab))
            return tab.id;
    }
    return std::nullopt;
}

void HomePageViewModel::addPageOrSelectByCloudId(Json data, const QString &title, const QString &cloudId,
                                                 std::optional<qint64> cloudVersion)
{
    // A tab showing any other version (older, or edited since) keeps it: the cloud's version opens beside it.
    for (const PageItemModel &tab : value()) {
        // Reuse needs a known version, the same one in the tab, no unsaved changes and a confirmed
        // cloud save. The tab is then only selected and the passed data is dropped. Without a
        // version a new tab opens even if the label is already open.
        if (tab.pageType == HomePageType::label && tab.cloudId == cloudId && cloudVersion
            && tab.cloudVersion == cloudVersion && !labelTabChangesProvider(tab.id).unsaved()
            && labelTabSavedAsItsCloudVersion(tab.id))
            return selectPage(tab.id);
    }
    addPage(std::move(data), title, cloudLabelFilePath(cloudId), cloudId, cloudVersion);
}

// False while the tab's save state says that the cloud copy lags behind or that its last state is
// unconfirmed; the tab's version number alone can't be relied on then.
bool labelTabSavedAsItsCloudVersion(const QString &pageId)
{
    const LabelSaveRunningHolder &saving = labelSaveRunningProvider(pageId);
    return !saving.cloudBehind && !saving.cloudUnconfirmed;
}

void HomePageViewModel::selectPage(const QString &id)
{
    set(withOnlySelected(value(), id));
}

// An unknown id and a tab that is not closable are both ignored without publishing. Closing a
// background tab keeps the current selection; closing the selected one moves it to the left
// neighbour.
void HomePageViewModel::removePage(const QString &id)
{
    const QList<PageItemModel> &tabs = value();
    const auto removed =
        std::find_if(tabs.begin(), tabs.end(), [&](const PageItemModel &tab) { return tab.id == id && tab.closable; });
    if (removed == tabs.end())
        return;
    const auto k = removed - tabs.begin();
    QList<PageItemModel> remaining = tabs;
    remaining.removeAt(k);

    const std::optional<PageItemModel> selected = getSelectPage();
    QString nextSelectedId = selected ? selected->id : QString();
    if (!selected || selected->id == id) {
        // With the tabs home, A, B, closing a selected B (k = 2) selects A, and closing a selected
        // A (k = 1) selects home. The home tab is looked up by page type, with the first remaining
        // tab as the fallback.
        if (k == 1) {
            const auto home = std::find_if(remaining.begin(), remaining.end(),
                                           [](const PageItemModel &tab) { return tab.pageType == HomePageType::home; });
            nextSelectedId = home != remaining.end() ? home->id : remaining.first().id;
        } else {
            // Index k - 1 is read from the old list, but that tab comes before the removed one and
            // so is still among the remaining tabs.
            nextSelectedId = tabs.at(k - 1).id;
        }
    }
    set(withOnlySelected(remaining, nextSelectedId));
}

std::optional<PageItemModel> HomePageViewModel::getSelectPage() const
{
    for (const PageItemModel &tab : value()) {
        if (tab.isSelected)
            return tab;
    }
    return std::nullopt;
}

std::optional<PageItemModel> HomePageViewModel::labelTab(const QString &id) const
{
    for (const PageItemModel &tab : value()) {
        if (tab.id == id && tab.pageType == HomePageType::label)
            return tab;
    }
    return std::nullopt;
}

std::optional<QString> HomePageViewModel::labelTabShowingFile(const QString &filePath) const
{
    for (const PageItemModel &tab : value()) {
        if (tab.pageType == HomePageType::label && tab.filePath && sameLabelFilePath(*tab.filePath, filePath))
            return tab.id;
    }
    return std::nullopt;
}

// Gives 0 when no tab is selected, which is where the constructor puts the home tab.
int HomePageViewModel::getPageIndex() const
{
    const QList<PageItemModel> &tabs = value();
    const auto selected =
        std::find_if(tabs.begin(), tabs.end(), [](const PageItemModel &tab) { return tab.isSelected; });
    return selected == tabs.end() ? 0 : static_cast<int>(selected - tabs.begin());
}

void HomePageViewModel::updateLabelData(Json data, const std::optional<QString> &pageId)
{
    updateLabelData(std::make_shared<const Json>(std::move(data)), pageId);
}

// Without a page id the selected tab is meant, and nothing happens if that is not a label tab. An
// id that names no label tab is ignored too, and observers are not told.
void HomePageViewModel::updateLabelData(std::shared_ptr<const Json> data, const std::optional<QString> &pageId)
{
    QString targetId;
    if (pageId) {
        targetId = *pageId;
    } else {
        const std::optional<PageItemModel> selected = getSelectPage();
        if (!selected || selected->pageType != HomePageType::label)
            return;
        targetId = selected->id;
    }
    QList<PageItemModel> next = value();
    for (PageItemModel &tab : next) {
        if (tab.id == targetId && tab.pageType == HomePageType::label) {
            // The data is moved out here, so the loop has to end with this tab; the return after
            // set ensures it.
            tab = tab.copyWith({.data = std::move(data)});
            set(std::move(next));
            return;
        }
    }
}

// The list is published even when no tab has this id, unlike in updateLabelData.
void HomePageViewModel::updatePage(const QString &id, PageItemModel::Changes changes)
{
    QList<PageItemModel> next = value();
    for (PageItemModel &tab : next) {
        if (tab.id == id)
            tab = tab.copyWith(std::move(changes));
    }
    set(std::move(next));
}

void HomePageViewModel::updatePageFilePath(const QString &id, std::optional<QString> filePath)
{
    updatePage(id, {.filePath = std::move(filePath)});
}

void HomePageViewModel::updatePageCloudId(const QString &id, std::optional<QString> cloudId)
{
    updatePage(id, {.cloudId = std::move(cloudId)});
}

void HomePageViewModel::updatePageCloudVersion(const QString &id, std::optional<qint64> cloudVersion)
{
    updatePage(id, {.cloudVersion = cloudVersion});
}

// Clears the cloud id and its version in one published list, so observers do not meet a version
// without its id. The fields are reset directly on the copied tab instead of through copyWith.
void HomePageViewModel::dropPageCloudLink(const QString &id)
{
    QList<PageItemModel> next = value();
    for (PageItemModel &tab : next) {
        if (tab.id == id) {
            tab.cloudId.reset();
            tab.cloudVersion.reset();
        }
    }
    set(std::move(next));
}

// Created on the first call and shared by later callers, as are the instances handed out below.
AutoReleasedHolder<HomePageViewModel> &homePageViewModelProvider()
{
    static AutoReleasedHolder<HomePageViewModel> provider;
    return provider;
}

// Returns the count from before the step: at 4 it publishes 5 and returns 4.
int RefreshCounter::trigger()
{
    const int before = value();
    set(before + 1);
    return before;
}

// This counter and the two below are separate objects, so triggering one leaves the others' values
// alone.
RefreshCounter &cloudFilesRefreshProvider()
{
    static RefreshCounter counter;
    return counter;
}
RefreshCounter &recentFilesRefreshProvider()
{
    static RefreshCounter counter;
    return counter;
}
RefreshCounter &cloudAuthLoginSuccessProvider()
{
    static RefreshCounter counter;
    return counter;
}

AILastPromptNotifier &aiLastPromptProvider()
{
    static AILastPromptNotifier notifier;
    return notifier;
}
