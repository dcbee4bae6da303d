#pragma once

#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_items.h"
#include "browser/cloud_label_sort_state.h"
#include "model/label_json.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// What the browser lists: the current folder's path, its folders and its labels page by page with their
// payloads, in the chosen sort and size filter, narrowed by the search. Every answer that arrives for another
// folder, sort or filter than the one asked for now is dropped.
class CloudBrowserListing : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    explicit CloudBrowserListing(CloudBrowserContext &context, QObject *parent = nullptr);

    // The first load, and a reload whenever the cloud's files or the login change elsewhere.
    void start();
    void loadData(bool refresh = false);
    // Reloads the first page; `done` runs once no load runs any more.
    void refresh(std::function<void()> done);
    void loadMore();
    // Runs `then` once no load runs and none is wanted (at once when idle).
    void whenLoaded(std::function<void()> then);
    // Reads the folders of the current folder again.
    void loadFolders(std::function<void()> done = {});
    // Raises the cloud files counter after this listing reloaded itself: the other cloud views hear it, this
    // listing does not reload again on hearing it.
    void announceCloudChange();

    // --- navigation
    void navigateTo(QList<CloudPathSeg> path);
    void navigateUp();
    void navigateToPathIndex(int index);
    void enterFolder(const LocalFolderEntry &entry);
    const QList<CloudPathSeg> &path() const { return _path; }
    qint64 currentFolderId() const { return _path.isEmpty() ? 0 : _path.last().id; }
    QString currentFolderDisplayName() const;

    // --- rows
    const QList<CloudLabelItem> &labels() const { return _labels; }
    // A label's cached payload: absent when not fetched, null inside when the fetch failed.
    std::optional<std::optional<Json>> cachedPayload(const QString &id) const;
    void forgetPayload(const QString &id) { _payloadCache.remove(id); }
    // Takes a label that left the folder on show out of the rows, the total and the payload cache.
    void unlistLabel(const QString &id);
    bool loading() const { return _loading; }
    bool loadedOnce() const { return _loadedOnce; }
    // The last list of the labels could not be had: no row shown stands for the folder being empty.
    bool lastLoadFailed() const { return _lastLoadFailed; }
    qint64 total() const { return _total; }
    int pageNum() const { return _pageNum; }
    bool canLoadMore() const { return !_loading && _labels.size() < _total; }

    // --- folders of the current folder, the unsaved ones behind the saved
    const QList<LocalFolderEntry> &folders() const { return _folders; }
    const LocalFolderEntry *folder(const QString &id) const;
    LocalFolderEntry *folder(const QString &id);
    void addFolder(const LocalFolderEntry &entry) { _folders.append(entry); }
    void removeFolder(const QString &id);

    // --- sort, filter and search
    const CloudLabelSortState &sortState() const { return _sortState; }
    void setSortState(const CloudLabelSortState &state);
    const QStringList &sizeFilter() const { return _sizeFilter; }
    void toggleSizePreset(const QString &preset);
    const QString &searchText() const { return _searchText; }
    void setSearchText(const QString &text);
    QList<CloudLabelItem> filteredLabels() const;
    QList<LocalFolderEntry> filteredFolders() const;

Q_SIGNALS:
    // Another folder is on show; everything listed is gone (before the redraw).
    void navigated();
    // The labels listed changed by a load.
    void labelsListed();
    // The folders listed changed by a load.
    void foldersListed();
    void folderRemoved(const QString &id);

private:
    struct LoadKey {
        qint64 folderId;
        QueryParameters sort;
        QStringList filter;
        bool operator==(const LoadKey &) const = default;
    };
    LoadKey _currentKey() const;
    void _finishLoad();
    // Reads the labels of the rows that are not cached yet, or, `again`, every one of them.
    void _syncPayloads(const QList<CloudLabelItem> &rows, bool again, std::function<void()> done);

    CloudBrowserContext &_context;
    QList<CloudLabelItem> _labels;
    QHash<QString, std::optional<Json>> _payloadCache;
    bool _loading = false;
    bool _loadWanted = false; // a load was asked for while one ran
    bool _loadedOnce = false;
    bool _lastLoadFailed = false;
    QList<std::function<void()>> _loadWaiters;
    bool _announcing = false; // announceCloudChange is raising the counter
    int _pageNum = 1;
    qint64 _total = 0;
    QString _searchText;
    CloudLabelSortState _sortState;
    QStringList _sizeFilter;
    QList<LocalFolderEntry> _folders;
    QList<CloudPathSeg> _path;
};
