#pragma once

#include "browser/cloud_browser_items.h"
#include "browser/cloud_label_sort_state.h"
#include "model/label_json.h"
#include "platform/observation.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// What the browser asks of the screen it lives on. Every call may be left empty (nothing happens).
struct CloudBrowserHooks {
    std::function<void()> changed; // the state changed: redraw
    // Only the selections changed: the tiles shown stay, only their selected look changes. `changed` runs
    // instead when this is left empty.
    std::function<void()> selectionChanged;
    std::function<void(const QString &text)> snack;
    std::function<void(const QString &text)> toast;
    // Opens the login dialog; `closed` runs when it is gone.
    std::function<void(std::function<void()> closed)> login;
    // Asks a yes-or-no question (a translation key); `answered` gets true only for "ok".
    std::function<void(const QString &questionKey, std::function<void(bool)> answered)> confirm;
    // A folder's name editor takes the keyboard with its whole text selected.
    std::function<void(const QString &folderId)> focusFolderEditor;
    // A folder's name editor selects its whole text (after a refused name).
    std::function<void(const QString &folderId)> selectFolderName;
    // A folder's name editor gives up the keyboard.
    std::function<void(const QString &folderId)> unfocusFolderEditor;
    // The browser moved to another folder (before it redraws).
    std::function<void()> navigated;
    // The widget the browser is drawn in: a step that runs long shows the loading overlay over its window.
    std::function<QWidget *()> view;
};

// The whole state of the cloud label browser and every operation on it, without any widget: the view draws
// it and reports the user's input here. Answers that arrive after the state is gone are dropped, since every
// request is made in its context.
class CloudBrowserState : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    static constexpr qint64 doubleClickMs = 350;

    explicit CloudBrowserState(CloudBrowserHooks hooks, QObject *parent = nullptr);
    ~CloudBrowserState() override;

    // --- loading and navigation
    void start();
    void loadData(bool refresh = false);
    // Reloads the first page; `done` runs once no load runs any more.
    void refresh(std::function<void()> done);
    void loadMore();
    void navigateTo(QList<CloudPathSeg> path);
    void navigateUp();
    void navigateToPathIndex(int index);
    void enterFolder(const LocalFolderEntry &entry);
    qint64 currentFolderId() const { return _path.isEmpty() ? 0 : _path.last().id; }
    QString currentFolderDisplayName() const;

    const QList<CloudLabelItem> &labels() const { return _labels; }
    const QList<LocalFolderEntry> &folders() const { return _folders; }
    const QList<CloudPathSeg> &path() const { return _path; }
    // A label's cached payload: absent when not fetched, null inside when the fetch failed.
    std::optional<std::optional<Json>> cachedPayload(const QString &id) const;
    bool loading() const { return _loading; }
    bool loadedOnce() const { return _loadedOnce; }
    qint64 total() const { return _total; }
    int pageNum() const { return _pageNum; }
    bool canLoadMore() const { return !_loading && _labels.size() < _total; }

    // --- sort, filter and search
    const CloudLabelSortState &sortState() const { return _sortState; }
    void setSortState(const CloudLabelSortState &state);
    const QStringList &sizeFilter() const { return _sizeFilter; }
    void toggleSizePreset(const QString &preset);
    const QString &searchText() const { return _searchText; }
    void setSearchText(const QString &text);
    QList<CloudLabelItem> filteredLabels() const;
    QList<LocalFolderEntry> filteredFolders() const;

    // --- labels
    const QStringList &selectedLabelIds() const { return _selectedLabelIds; }
    const QStringList &selectedFolderIds() const { return _selectedFolderIds; }
    void labelPrimaryTap(const CloudLabelItem &item, bool shiftHeld);
    void openLabel(const CloudLabelItem &item, std::function<void()> done = {});
    void openLabels(QList<CloudLabelItem> items);
    QList<CloudLabelItem> labelMenuTargets(const CloudLabelItem &item) const;
    // "open", "copy", "cut" or "delete" on the given labels.
    void labelMenuAction(const QString &value, const QList<CloudLabelItem> &targets);
    void setLabelClipboard(const QList<CloudLabelItem> &items, ClipMode mode);
    void deleteLabels(const QList<CloudLabelItem> &items);
    static bool isCloudPathOpen(const CloudLabelItem &item);

    // --- folders
    void folderPrimaryTap(const LocalFolderEntry &entry, bool shiftHeld);
    QList<LocalFolderEntry> folderMenuTargets(const LocalFolderEntry &entry) const;
    // The values of the folder menu for a folder, in their order.
    QStringList folderMenuValues(const LocalFolderEntry &entry) const;
    void folderMenuAction(const LocalFolderEntry &entry, const QString &value);
    void deleteFolders(const QList<LocalFolderEntry> &targets);
    const LocalFolderEntry *folder(const QString &id) const;

    // --- folder names
    const std::optional<QString> &editingFolderId() const { return _editingFolderId; }
    QString folderNameText(const QString &id) const { return _folderNameTexts.value(id); }
    void setFolderNameText(const QString &id, const QString &text) { _folderNameTexts.insert(id, text); }
    // A new folder in the current folder under the proposed name, its name editor open; it exists only in the
    // page until its name is committed, which checks the login and makes it on the service.
    void addLocalFolder();
    QString nextNewFolderName() const;
    void startFolderEditing(const QString &id);
    void commitFolderName(const QString &id, const QString &text, bool fromFocusLoss = false);
    void folderEditorLostFocus(const QString &id);
    // Escape in a name editor: an unsaved folder goes, a saved one keeps its saved name. Nothing is sent.
    void cancelFolderEditing(const QString &id);

    // --- clipboard and moves
    const std::optional<CloudClipboard> &clipboard() const { return _clipboard; }
    void setFolderClipboard(const QList<LocalFolderEntry> &entries, ClipMode mode);
    void pasteHere(qint64 targetId, const QString &targetName);
    // Drag data of a label or a folder tile.
    static QMimeData *dragData(const CloudLabelItem &item);
    static QMimeData *dragData(const LocalFolderEntry &entry);
    // Whether the folder tile with this id takes the dragged data.
    bool acceptsDrop(const QString &targetFolderId, const QMimeData *data) const;
    // Drops the data on the folder tile; false when the tile does not take it.
    bool drop(const QString &targetFolderId, const QMimeData *data);
    static bool willAcceptFolderDrop(const LocalFolderEntry &dragged, const LocalFolderEntry &target);

    // --- selections by the band and by presses in blank space
    // The ids whose tiles (in the band's coordinates) the band overlaps with a positive area.
    static QStringList idsUnderBand(const QRectF &band, const QList<std::pair<QString, QRectF>> &tiles);
    void setFolderSelectionFromBand(const QStringList &ids);
    void setLabelSelectionFromBand(const QStringList &ids);
    void clearSelections();
    void clearLabelSelection();
    void clearFolderSelection();
    QStringList blankMenuValues() const;
    void blankMenuAction(const QString &value);

private:
    struct LoadKey {
        qint64 folderId;
        QueryParameters sort;
        QStringList filter;
        bool operator==(const LoadKey &) const = default;
    };
    LoadKey _currentKey() const;
    void _finishLoad();
    // Runs `then` once no load runs and none is wanted (at once when idle).
    void _whenLoaded(std::function<void()> then);
    // Raises the cloud files counter after this state reloaded itself: the other cloud views hear it, this
    // state does not reload again on hearing it.
    void _announceCloudChange();
    // Reads the labels of the rows that are not cached yet, or, `again`, every one of them.
    void _syncPayloads(const QList<CloudLabelItem> &rows, bool again, std::function<void()> done);
    void _loadFolders(std::function<void()> done = {});
    // Drops the selected labels that are not listed.
    void _pruneLabelSelection();
    void _showError(const std::optional<QString> &error);
    bool _offerLoginIfUnauthorized(const std::optional<QString> &error);
    // Continues when logged in, else after a login in the dialog; nothing when the dialog closes without one.
    void _afterLoginCheck(std::function<void()> proceed);
    // The failure of a change: the login dialog for an expired login, else the error or the fallback as a toast.
    void _showFailure(const std::optional<QString> &error, const QString &fallbackText);
    void _changed();
    void _selectionChanged();
    void _toast(const QString &text);
    void _deleteOneLabel(const CloudLabelItem &item);
    void _deleteLabelsFrom(QList<CloudLabelItem> items, int succeeded, int failed);
    void _deleteOneFolder(const LocalFolderEntry &entry);
    void _deleteFoldersFrom(QList<LocalFolderEntry> targets, int deleted);
    void _afterFolderDeletes();
    void _removeFolder(const QString &id);
    void _disposeFolderUi(const QString &id);
    void _revertFolderName(const QString &id, bool selectAll);
    void _pasteLabels(CloudClipboard clip, qint64 targetId, QString targetName, int index);
    void _pasteFolders(CloudClipboard clip, qint64 targetId, QString targetName, int index);
    void _afterPaste(const CloudClipboard &clip, qint64 targetId, const QString &targetName);
    void _removeMovedLabel(const QString &id);
    // Takes a label that left the folder on show out of the rows, the total and the payload cache.
    void _unlistLabel(const QString &id);
    void _moveLabel(const CloudLabelItem &label, const LocalFolderEntry &target);
    void _moveFolder(const LocalFolderEntry &dragged, const LocalFolderEntry &target);
    // Whether this tap is the second one on the same tile within the double-click time; records it if not.
    static bool _secondQuickTap(std::optional<qint64> &lastAt, QString &lastId, const QString &id);
    // A tap selects the tile alone, or with Shift adds or removes it.
    static void _selectByTap(QStringList &selection, const QString &id, bool shiftHeld);
    // The shown items whose ids are selected, in the order of selection; `item` alone unless it is one of
    // at least two selected.
    template <typename Item>
    static QList<Item> _menuTargets(const QStringList &selection, const Item &item, const QList<Item> &shown)
    {
        if (!selection.contains(item.id) || selection.size() < 2)
            return {item};
        QList<Item> targets;
        for (const QString &id : selection) {
            const auto it = std::find_if(shown.begin(), shown.end(), [&](const Item &each) { return each.id == id; });
            if (it != shown.end())
                targets << *it;
        }
        return targets;
    }
    bool _isFolderNameTaken(const QString &name, const std::optional<QString> &exceptId = {}) const;

    CloudBrowserHooks _hooks;
    QList<Observation> _counterWatches;

    QList<CloudLabelItem> _labels;
    QHash<QString, std::optional<Json>> _payloadCache;
    bool _loading = false;
    bool _loadWanted = false; // a load was asked for while one ran
    bool _loadedOnce = false;
    QList<std::function<void()>> _loadWaiters;
    bool _announcing = false; // _announceCloudChange is raising the counter
    int _pageNum = 1;
    qint64 _total = 0;
    QString _searchText;
    CloudLabelSortState _sortState;
    QStringList _sizeFilter;
    QList<LocalFolderEntry> _folders;
    std::optional<QString> _editingFolderId;
    QHash<QString, QString> _folderNameTexts;
    QStringList _folderSavesRunning; // one save per edit: a second trigger of the same edit is dropped
    QList<CloudPathSeg> _path;
    std::optional<CloudClipboard> _clipboard;
    QStringList _selectedFolderIds;
    QStringList _selectedLabelIds;
    std::optional<qint64> _lastFolderTapAt;
    QString _lastFolderTapId;
    std::optional<qint64> _lastLabelTapAt;
    QString _lastLabelTapId;
    QStringList _openingLabelIds; // a label being opened is not asked for again meanwhile
};
