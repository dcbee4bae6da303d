#include "browser/cloud_browser_state.h"

#include "model/home_provider.h"
#include "model/label_size_presets.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/label_cloud_save_service.h"
#include "services/service_errors.h"
#include "services/service_texts.h"

#include <QScopedValueRollback>
#include <QSet>

#include <memory>

CloudBrowserState::CloudBrowserState(CloudBrowserHooks hooks, QObject *parent)
    : QObject(parent), _hooks(std::move(hooks))
{
}

CloudBrowserState::~CloudBrowserState() = default;

void CloudBrowserState::start()
{
    // Either counter reloads the current folder, after the frame in which it changed; not when this state
    // raised it after reloading itself.
    for (RefreshCounter *counter : {&cloudFilesRefreshProvider(), &cloudAuthLoginSuccessProvider()}) {
        connect(counter, &ObservableBase::changed, this, [this] {
            if (!_announcing)
                programTimers().schedule(0, this, [this] { loadData(true); });
        });
    }
    loadData();
}

CloudBrowserState::LoadKey CloudBrowserState::_currentKey() const
{
    return {currentFolderId(), _sortState.toListQuery(), _sizeFilter};
}

void CloudBrowserState::loadData(bool refresh)
{
    if (_loading) {
        // The rows must follow the folder, sort and filter: the newest wish runs when this load ends.
        _loadWanted = true;
        return;
    }
    if (refresh) {
        _pageNum = 1;
        _total = 0;
    }
    _loading = true;
    _loadWanted = false;
    _changed();

    const LoadKey key = _currentKey();
    LabelCloudListQuery query;
    query.pageNum = _pageNum;
    query.sortQuery = key.sort;
    query.filterSizePairs = buildLabelSizeFilterQuery(_sizeFilter);
    query.folderId = key.folderId;
    LabelCloudSaveService::list(pageSize, query, this,
                                [this, refresh, key](const ServiceResult<LabelCloudListResult> &answer) {
                                    if (!(key == _currentKey())) {
                                        // Asked for another folder, sort or filter: drop it and load what is wanted
                                        // now.
                                        _loadWanted = true;
                                        return _finishLoad();
                                    }
                                    if (!answer.succeeded() || !answer.value) {
                                        if (!_offerLoginIfUnauthorized(answer.error))
                                            _showError(answer.error.value_or(QString(ServiceError::invalidResponse)));
                                        _loadedOnce = true;
                                        return _finishLoad();
                                    }
                                    const LabelCloudListResult &page = *answer.value;
                                    if (refresh) {
                                        _labels = page.rows;
                                        // The thumbnails shown stay until their labels are read again.
                                        QSet<QString> listed;
                                        for (const CloudLabelItem &row : page.rows)
                                            listed.insert(row.id);
                                        _payloadCache.removeIf([&](decltype(_payloadCache)::iterator entry) {
                                            return !listed.contains(entry.key());
                                        });
                                    } else {
                                        _labels.append(page.rows);
                                    }
                                    _total = page.total;
                                    _loadedOnce = true;
                                    _pruneLabelSelection();
                                    _changed();
                                    _syncPayloads(page.rows, refresh, [this, key] {
                                        if (!(key == _currentKey())) {
                                            _loadWanted = true;
                                            return _finishLoad();
                                        }
                                        _loadFolders([this] { _finishLoad(); });
                                    });
                                });
}

void CloudBrowserState::refresh(std::function<void()> done)
{
    loadData(true);
    _whenLoaded(std::move(done));
}

void CloudBrowserState::_finishLoad()
{
    _loading = false;
    _changed();
    if (_loadWanted)
        return loadData(true);
    const QList<std::function<void()>> waiters = std::exchange(_loadWaiters, {});
    for (const std::function<void()> &then : waiters)
        then();
}

void CloudBrowserState::_whenLoaded(std::function<void()> then)
{
    if (_loading)
        _loadWaiters << std::move(then);
    else
        then();
}

void CloudBrowserState::_announceCloudChange()
{
    // The counter's `changed` reaches the listener of start() before trigger() returns.
    const QScopedValueRollback<bool> announcing(_announcing, true);
    cloudFilesRefreshProvider().trigger();
}

void CloudBrowserState::loadMore()
{
    if (!canLoadMore())
        return;
    ++_pageNum;
    _changed();
    loadData();
}

void CloudBrowserState::_syncPayloads(const QList<CloudLabelItem> &rows, bool again, std::function<void()> done)
{
    QStringList ids;
    for (const CloudLabelItem &row : rows) {
        if (!row.id.isEmpty() && (again || !_payloadCache.contains(row.id)) && !ids.contains(row.id))
            ids << row.id;
    }
    if (ids.isEmpty())
        return done();
    // All details at once; the answers are stored together when the last one is in.
    struct Gathering {
        int waiting;
        QHash<QString, std::optional<Json>> payloads;
    };
    auto gathering = std::make_shared<Gathering>(Gathering{int(ids.size()), {}});
    const LoadKey key = _currentKey();
    for (const QString &id : ids) {
        LabelCloudSaveService::getInfo(id, this, [this, id, gathering, key, done](const ServiceResult<Json> &detail) {
            const std::optional<Json> payload =
                detail.succeeded() && detail.value ? LabelCloudSaveService::payloadOf(*detail.value) : std::nullopt;
            gathering->payloads.insert(id, payload);
            if (--gathering->waiting > 0)
                return;
            if (key == _currentKey()) {
                for (auto it = gathering->payloads.cbegin(); it != gathering->payloads.cend(); ++it)
                    _payloadCache.insert(it.key(), it.value());
                _changed();
            }
            done();
        });
    }
}

void CloudBrowserState::_pruneLabelSelection()
{
    QSet<QString> listed;
    for (const CloudLabelItem &row : std::as_const(_labels))
        listed.insert(row.id);
    _selectedLabelIds.removeIf([&](const QString &id) { return !listed.contains(id); });
}

std::optional<std::optional<Json>> CloudBrowserState::cachedPayload(const QString &id) const
{
    const auto it = _payloadCache.constFind(id);
    if (it == _payloadCache.cend())
        return std::nullopt;
    return *it;
}

void CloudBrowserState::_loadFolders(std::function<void()> done)
{
    if (!CloudAuthStorage::isLoggedIn()) {
        if (done)
            done();
        return;
    }
    const qint64 asked = currentFolderId();
    CloudFolderService::list(asked, this, [this, asked, done](const ServiceResult<QList<CloudFolderRow>> &answer) {
        if (asked == currentFolderId() && answer.succeeded()) {
            QList<LocalFolderEntry> next;
            for (const CloudFolderRow &row : answer.value.value_or(QList<CloudFolderRow>{}))
                next << LocalFolderEntry::fromRow(row);
            // Folders not saved yet stay behind the listed ones.
            for (const LocalFolderEntry &entry : std::as_const(_folders)) {
                if (entry.isLocal() && entry.parentId == asked)
                    next << entry;
            }
            _folders = next;
            _selectedFolderIds.removeIf([this](const QString &id) { return !folder(id); });
            _pruneLabelSelection();
            _changed();
        }
        if (done)
            done();
    });
}

void CloudBrowserState::navigateTo(QList<CloudPathSeg> path)
{
    _path = std::move(path);
    _folders.clear();
    _labels.clear();
    _payloadCache.clear();
    _pageNum = 1;
    _total = 0;
    _editingFolderId.reset();
    _selectedFolderIds.clear();
    _selectedLabelIds.clear();
    _lastFolderTapAt.reset();
    _lastFolderTapId.clear();
    _lastLabelTapAt.reset();
    _lastLabelTapId.clear();
    _folderNameTexts.clear();
    if (_hooks.navigated)
        _hooks.navigated();
    _changed();
    loadData(true);
}

void CloudBrowserState::navigateUp()
{
    if (!_path.isEmpty())
        navigateTo(_path.mid(0, _path.size() - 1));
}

void CloudBrowserState::navigateToPathIndex(int index)
{
    if (index < -1 || index >= _path.size())
        return;
    navigateTo(_path.mid(0, index + 1));
}

void CloudBrowserState::enterFolder(const LocalFolderEntry &entry)
{
    const std::optional<qint64> id = entry.isLocal() ? std::nullopt : entry.numericId();
    if (!id)
        return;
    QList<CloudPathSeg> path = _path;
    path.append({*id, entry.name});
    navigateTo(path);
}

QString CloudBrowserState::currentFolderDisplayName() const
{
    return _path.isEmpty() ? trKey(QStringLiteral("home_my_cloud")) : _path.last().name;
}

void CloudBrowserState::_showError(const std::optional<QString> &error)
{
    if (_hooks.snack)
        _hooks.snack(
            trKey(QStringLiteral("cloud_load_failed_msg"), {{QStringLiteral("msg"), localizedCloudError(error)}}));
}

bool CloudBrowserState::_offerLoginIfUnauthorized(const std::optional<QString> &error)
{
    if (error != QString(ServiceError::cloudUnauthorized))
        return false;
    if (_hooks.login)
        _hooks.login({});
    // Over the dialog, the user reads why it opened (an expired login, forgotten by now).
    _toast(localizedCloudError(error));
    return true;
}

void CloudBrowserState::_afterLoginCheck(std::function<void()> proceed)
{
    if (CloudAuthStorage::isLoggedIn())
        return proceed();
    if (!_hooks.login)
        return;
    QPointer<CloudBrowserState> self(this);
    _hooks.login([self, proceed] {
        if (self && CloudAuthStorage::isLoggedIn())
            proceed();
    });
}

void CloudBrowserState::_showFailure(const std::optional<QString> &error, const QString &fallbackText)
{
    if (_offerLoginIfUnauthorized(error))
        return;
    if (error && !error->isEmpty()) {
        if (_hooks.toast)
            _hooks.toast(localizedCloudError(error));
        return;
    }
    _toast(fallbackText);
}

void CloudBrowserState::_changed()
{
    if (_hooks.changed)
        _hooks.changed();
}

void CloudBrowserState::_selectionChanged()
{
    if (_hooks.selectionChanged)
        _hooks.selectionChanged();
    else
        _changed();
}

void CloudBrowserState::_toast(const QString &text)
{
    if (_hooks.toast)
        _hooks.toast(text);
}

void CloudBrowserState::setSortState(const CloudLabelSortState &state)
{
    _sortState = state;
    _changed();
    loadData(true);
}

void CloudBrowserState::toggleSizePreset(const QString &preset)
{
    if (!_sizeFilter.removeOne(preset))
        _sizeFilter.append(preset);
    _changed();
    loadData(true);
}

void CloudBrowserState::setSearchText(const QString &text)
{
    if (text == _searchText)
        return;
    _searchText = text;
    _changed();
}
