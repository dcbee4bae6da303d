/*
 * Keeps the rows of one cloud folder in step with its path, sort and size filter through a chain
 * of requests: a page of labels, then the details of its rows, then the folders. One chain runs at
 * a time, guarded by _loading, and wishes made meanwhile collapse into a single reload from page 1
 * through _loadWanted. A LoadKey taken at the start is compared on arrival to spot outdated
 * answers. The chain ends in _finishLoad, which starts the wanted reload or releases the callbacks
 * left with whenLoaded. Searching sends no request and looks through the rows already loaded.
 */
#include "browser/cloud_browser_listing.h"

#include "browser/label_file_size_text.h"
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

namespace {

QString searchQuery(const QString &text)
{
    // Text of nothing but spaces becomes empty and so narrows nothing.
    return text.trimmed().toLower();
}

} // namespace

// The context is held by reference and must outlive the listing.
CloudBrowserListing::CloudBrowserListing(CloudBrowserContext &context, QObject *parent)
    : QObject(parent), _context(context)
{
}

void CloudBrowserListing::start()
{
    // Either counter reloads the current folder, after the frame in which it changed; not when this listing
    // raised it after reloading itself.
    for (RefreshCounter *counter : {&cloudFilesRefreshProvider(), &cloudAuthLoginSuccessProvider()}) {
        connect(counter, &ObservableBase::changed, this, [this] {
            // The flag is tested while the signal is delivered, not in the scheduled callback: by
            // then announceCloudChange has already put it back.
            if (!_announcing)
                programTimers().schedule(0, this, [this] { loadData(true); });
        });
    }
    loadData();
}

CloudBrowserListing::LoadKey CloudBrowserListing::_currentKey() const
{
    // The search text is left out because it narrows rows locally, so typing does not outdate a
    // running load.
    return {currentFolderId(), _sortState.toListQuery(), _sizeFilter};
}

void CloudBrowserListing::loadData(bool refresh)
{
    if (_loading) {
        // The rows must follow the folder, sort and filter: the newest wish runs when this load ends.
        _loadWanted = true;
        return;
    }
    // The old rows stay in _labels until the answer replaces them. Without `refresh` the page in
    // _pageNum is fetched and appended.
    if (refresh) {
        _pageNum = 1;
        _total = 0;
    }
    _loading = true;
    _loadWanted = false;
    _context.changed();

    const LoadKey key = _currentKey();
    LabelCloudListQuery query;
    query.pageNum = _pageNum;
    query.sortQuery = key.sort;
    query.filterSizePairs = buildLabelSizeFilterQuery(_sizeFilter);
    query.folderId = key.folderId;
    LabelCloudSaveService::list(
        pageSize, query, this, [this, refresh, key](const ServiceResult<LabelCloudListResult> &answer) {
            // Tested before the failure check, so an error of an outdated request is not shown.
            if (!(key == _currentKey())) {
                // Asked for another folder, sort or filter: drop it and load what is wanted
                // now.
                _loadWanted = true;
                return _finishLoad();
            }
            if (!answer.succeeded() || !answer.value) {
                // An answer that reports success but carries no value has no error text of its
                // own, hence the fallback.
                _context.showLoadFailure(answer.error.value_or(QString(ServiceError::invalidResponse)));
                _loadedOnce = true;
                _lastLoadFailed = true;
                return _finishLoad();
            }
            const LabelCloudListResult &page = *answer.value;
            if (refresh) {
                _labels = page.rows;
                // The thumbnails shown stay until their labels are read again.
                QSet<QString> listed;
                for (const CloudLabelItem &row : page.rows)
                    listed.insert(row.id);
                // If 1, 2 and 3 are cached and the new page lists 2, 3 and 4, the entry of 1 goes,
                // 2 and 3 stay for now, and 4 is fetched below.
                _payloadCache.removeIf(
                    [&](decltype(_payloadCache)::iterator entry) { return !listed.contains(entry.key()); });
            } else {
                _labels.append(page.rows);
            }
            _total = page.total;
            _loadedOnce = true;
            _lastLoadFailed = false;
            // The rows are shown before their details arrive; _loading stays true until the whole
            // chain is through.
            Q_EMIT labelsListed();
            _context.changed();
            // A refresh reads the details of all rows on the page again, a further page just those
            // not cached.
            _syncPayloads(page.rows, refresh, [this, key] {
                if (!(key == _currentKey())) {
                    _loadWanted = true;
                    return _finishLoad();
                }
                // Whatever the folders' answer, the load has to end in _finishLoad: while _loading
                // is true, further calls of loadData merely set _loadWanted.
                loadFolders([this] { _finishLoad(); });
            });
        });
}

void CloudBrowserListing::refresh(std::function<void()> done)
{
    loadData(true);
    whenLoaded(std::move(done));
}

void CloudBrowserListing::_finishLoad()
{
    // Must be cleared before the call below, or loadData would take this load for a running one
    // and just note the wish again.
    _loading = false;
    _context.changed();
    // The waiters are kept for the end of the next load, so they see the rows that were wanted
    // last.
    if (_loadWanted)
        return loadData(true);
    // The list is emptied before the callbacks run, since one of them may start a load and queue a
    // new waiter.
    const QList<std::function<void()>> waiters = std::exchange(_loadWaiters, {});
    for (const std::function<void()> &then : waiters)
        then();
}

void CloudBrowserListing::whenLoaded(std::function<void()> then)
{
    if (_loading)
        _loadWaiters << std::move(then);
    else
        then();
}

void CloudBrowserListing::announceCloudChange()
{
    // The counter's `changed` reaches the listener of start() before trigger() returns.
    const QScopedValueRollback<bool> announcing(_announcing, true);
    cloudFilesRefreshProvider().trigger();
}

void CloudBrowserListing::loadMore()
{
    // With 45 labels and pages of 20, the rows grow from 20 to 40 to 45; then 45 < 45 is false and
    // no further page is asked for.
    if (!canLoadMore())
        return;
    ++_pageNum;
    _context.changed();
    loadData();
}

void CloudBrowserListing::_syncPayloads(const QList<CloudLabelItem> &rows, bool again, std::function<void()> done)
{
    QStringList ids;
    for (const CloudLabelItem &row : rows) {
        // Repeated ids are skipped so that the number of requests equals the count in `waiting`.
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
            // A failed read is stored as null. It then counts as cached, so loading further pages
            // does not retry it, but a refresh does.
            gathering->payloads.insert(id, payload);
            // Answers may come in any order; with three ids the count goes 2, 1, 0 and the last
            // one in goes on.
            if (--gathering->waiting > 0)
                return;
            // After a change of folder, sort or filter the gathered details are dropped, but done
            // still runs so that the load can end.
            if (key == _currentKey()) {
                for (auto it = gathering->payloads.cbegin(); it != gathering->payloads.cend(); ++it)
                    _payloadCache.insert(it.key(), it.value());
                _context.changed();
            }
            done();
        });
    }
}

std::optional<std::optional<Json>> CloudBrowserListing::cachedPayload(const QString &id) const
{
    const auto it = _payloadCache.constFind(id);
    if (it == _payloadCache.cend())
        return std::nullopt;
    // The stored optional is wrapped in another, so a failed read gives a filled outer value with
    // null inside.
    return *it;
}

void CloudBrowserListing::unlistLabel(const QString &id)
{
    // The total drops just when a row was really listed, and not below zero.
    if (_labels.removeIf([&](const CloudLabelItem &row) { return row.id == id; }) > 0)
        _total = std::max<qint64>(0, _total - 1);
    _payloadCache.remove(id);
    _context.changed();
}

void CloudBrowserListing::loadFolders(std::function<void()> done)
{
    if (!CloudAuthStorage::isLoggedIn()) {
        if (done)
            done();
        return;
    }
    // Remembered because the user may enter another folder before the answer is in; rows of the
    // old one must not land in the new strip.
    const qint64 asked = currentFolderId();
    CloudFolderService::list(asked, this, [this, asked, done](const ServiceResult<QList<CloudFolderRow>> &answer) {
        if (asked == currentFolderId() && answer.succeeded()) {
            QList<LocalFolderEntry> next;
            for (const CloudFolderRow &row : answer.value.value_or(QList<CloudFolderRow>{}))
                next << LocalFolderEntry::fromRow(row);
            // Folders not saved yet stay behind the listed ones.
            for (const LocalFolderEntry &entry : std::as_const(_folders)) {
                // The service does not know these entries, so replacing the strip without them
                // would lose a folder still being named.
                if (entry.isLocal() && entry.parentId == asked)
                    next << entry;
            }
            _folders = next;
            Q_EMIT foldersListed();
            _context.changed();
        } else if (asked == currentFolderId() && isUnreadableAnswerError(answer.error)) {
            // The folders stay as they were, and the user learns why none are new: never an empty strip unsaid.
            _context.showLoadFailure(answer.error);
        }
        if (done)
            done();
    });
}

// The pointer leads into _folders and must not be kept across a load, an added or removed folder,
// or navigation.
const LocalFolderEntry *CloudBrowserListing::folder(const QString &id) const
{
    for (const LocalFolderEntry &entry : _folders) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

LocalFolderEntry *CloudBrowserListing::folder(const QString &id)
{
    return const_cast<LocalFolderEntry *>(std::as_const(*this).folder(id));
}

void CloudBrowserListing::removeFolder(const QString &id)
{
    _folders.removeIf([&](const LocalFolderEntry &entry) { return entry.id == id; });
    Q_EMIT folderRemoved(id);
    _context.changed();
}

void CloudBrowserListing::navigateTo(QList<CloudPathSeg> path)
{
    // The path changes first, so an answer still under way no longer matches the current key. If a
    // load is running, the loadData below just queues the new one.
    _path = std::move(path);
    _folders.clear();
    _labels.clear();
    _payloadCache.clear();
    _pageNum = 1;
    _total = 0;
    Q_EMIT navigated();
    if (_context.hooks().navigated)
        _context.hooks().navigated();
    _context.changed();
    loadData(true);
}

void CloudBrowserListing::navigateUp()
{
    if (!_path.isEmpty())
        navigateTo(_path.mid(0, _path.size() - 1));
}

void CloudBrowserListing::navigateToPathIndex(int index)
{
    // Index -1 stands for the root. In path A, B, C, index 0 keeps A, and -1 keeps nothing.
    if (index < -1 || index >= _path.size())
        return;
    navigateTo(_path.mid(0, index + 1));
}

void CloudBrowserListing::enterFolder(const LocalFolderEntry &entry)
{
    const std::optional<qint64> id = entry.isLocal() ? std::nullopt : entry.numericId();
    if (!id)
        return;
    // Id and name are copied into the new path before navigateTo clears _folders, where `entry`
    // may live.
    QList<CloudPathSeg> path = _path;
    path.append({*id, entry.name});
    navigateTo(path);
}

QString CloudBrowserListing::currentFolderDisplayName() const
{
    return _path.isEmpty() ? trKey(QStringLiteral("home_my_cloud")) : _path.last().name;
}

void CloudBrowserListing::setSortState(const CloudLabelSortState &state)
{
    _sortState = state;
    _context.changed();
    loadData(true);
}

void CloudBrowserListing::toggleSizePreset(const QString &preset)
{
    // removeOne fails for a preset that is not chosen, which is then added; a second call takes it
    // out again.
    if (!_sizeFilter.removeOne(preset))
        _sizeFilter.append(preset);
    _context.changed();
    loadData(true);
}

void CloudBrowserListing::setSearchText(const QString &text)
{
    if (text == _searchText)
        return;
    _searchText = text;
    _context.changed();
}

QList<CloudLabelItem> CloudBrowserListing::filteredLabels() const
{
    const QString query = searchQuery(_searchText);
    if (query.isEmpty())
        return _labels;
    QList<CloudLabelItem> shown;
    for (const CloudLabelItem &row : _labels) {
        const std::optional<std::optional<Json>> payload = cachedPayload(row.id);
        // The size is known once the payload is cached; until then, or after a failed read, a row
        // can match by title or date alone.
        const QString size = payload && *payload ? labelFileSizeText(&**payload) : QString();
        for (const QString &text : {row.displayTitle(), size, row.updatedAt}) {
            if (text.toLower().contains(query)) {
                shown << row;
                // One matching text is enough; going on could list the row twice.
                break;
            }
        }
    }
    return shown;
}

QList<LocalFolderEntry> CloudBrowserListing::filteredFolders() const
{
    const QString query = searchQuery(_searchText);
    QList<LocalFolderEntry> shown;
    for (const LocalFolderEntry &entry : _folders) {
        if (query.isEmpty() || entry.name.toLower().contains(query))
            shown << entry;
    }
    return shown;
}
