#pragma once

#include "model/page_item_model.h"
#include "platform/auto_released_family.h"
#include "platform/keyed_state.h"
#include "platform/observable.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The open tabs: the home tab first, then the label tabs in the order they were opened, with which one is
// shown and the label map of every label tab. Exactly one tab is selected after every operation.
class HomePageViewModel : public Observable<QList<PageItemModel>> {
public:
    HomePageViewModel();

    // Appends a selected label tab with a new id and returns that id.
    QString addPage(Json data, const QString &title, std::optional<QString> filePath = {},
                    std::optional<QString> cloudId = {}, std::optional<qint64> cloudVersion = {});
    // Opens a label file as a tab, or refreshes the tab that labelTabTakingFile names, or selects the tab that
    // already shows the same file (keeping what it shows). `cloudBehind`: the file holds edits its cloud label lacks.
    void addPageOrSelectByPath(Json data, const QString &title, const QString &filePath,
                               std::optional<QString> cloudId = {}, std::optional<qint64> cloudVersion = {},
                               bool cloudBehind = false);
    // The label tab that a file of the cloud label `cloudId` refreshes when it is opened: the tab showing that file
    // when it is linked to the same label; else, when no tab shows it, the first tab of that label that holds the
    // file's version as saved. A file that holds another version of its label (edits the cloud lacks, a version the
    // tab is not at; an unknown version counts as the same), or a tab whose own file does, opens beside it. None for
    // a file without a cloud id.
    std::optional<QString> labelTabTakingFile(const QString &filePath, const std::optional<QString> &cloudId,
                                              std::optional<qint64> cloudVersion, bool cloudBehind) const;
    // Opens the version `cloudVersion` of a cloud label as a tab, or selects the first tab that shows exactly that
    // version (no unsaved changes, and labelTabSavedAsItsCloudVersion). A tab that shows another version of the label
    // is never replaced: the label opens beside it.
    void addPageOrSelectByCloudId(Json data, const QString &title, const QString &cloudId,
                                  std::optional<qint64> cloudVersion = {});
    // An id that no tab has leaves no tab selected.
    void selectPage(const QString &id);
    // Closes a closable tab; when it was the selected one, the tab to its left is selected.
    void removePage(const QString &id);
    std::optional<PageItemModel> getSelectPage() const;
    // The label tab with the id; none when no label tab has it.
    std::optional<PageItemModel> labelTab(const QString &id) const;
    // The id of the first label tab that shows the file at `filePath` (as sameLabelFilePath compares paths);
    // none when no tab does.
    std::optional<QString> labelTabShowingFile(const QString &filePath) const;
    // Index of the selected tab, 0 when none is.
    int getPageIndex() const;
    // Without a page id the selected tab takes the map, when it is a label tab.
    void updateLabelData(Json data, const std::optional<QString> &pageId = {});
    // The same map shared, not copied: nothing may change it any more.
    void updateLabelData(std::shared_ptr<const Json> data, const std::optional<QString> &pageId = {});
    void updatePageFilePath(const QString &id, std::optional<QString> filePath);
    void updatePageCloudId(const QString &id, std::optional<QString> cloudId);
    void updatePageCloudVersion(const QString &id, std::optional<qint64> cloudVersion);
    // The tab is no longer linked to a cloud label: no cloud id, no cloud version.
    void dropPageCloudLink(const QString &id);

private:
    // Replaces the first label tab for which `matches` holds, selecting only it; false when there is none.
    template <typename Predicate>
    bool refreshAndSelectFirstLabel(Predicate matches, PageItemModel::Changes changes);
    void updatePage(const QString &id, PageItemModel::Changes changes);
};

// Whether what the label tab last saved is the version of its cloud label that its cloud version names: no edits its
// cloud label lacks, no save of unknown outcome (its LabelSaveRunningHolder).
bool labelTabSavedAsItsCloudVersion(const QString &pageId);

// Released when no view observes it; the main window observes it for the program's whole life.
AutoReleasedHolder<HomePageViewModel> &homePageViewModelProvider();

// A counter raised by one to ask the views that observe it to reload; its value carries no meaning.
class RefreshCounter : public Observable<int> {
public:
    // Publishes the value plus one and returns the value before.
    int trigger();
};

RefreshCounter &cloudFilesRefreshProvider();
RefreshCounter &recentFilesRefreshProvider();
RefreshCounter &cloudAuthLoginSuccessProvider();

// The last AI generation prompt of every label tab, by page id. Entries of closed tabs stay.
// A tab that never used AI generation has no entry.
class AILastPromptNotifier : public KeyedState<QString, QString> {
public:
    void setPrompt(const QString &pageId, const QString &prompt) { setEntry(pageId, prompt); }
};

AILastPromptNotifier &aiLastPromptProvider();
