/*
 * Copies and moves cloud labels and folders, through a clipboard held in memory or by drag and
 * drop. Clipping fills _clipboard; pasteHere checks the target, passes the login check and handles
 * the items one request at a time, each reply starting the next, until _afterPaste refreshes the
 * views. Drags carry JSON under two MIME types, written by dragData and read back by acceptsDrop
 * and drop, which then moves a single item. Cut items leave _clipboard as they succeed, so a
 * failure midway keeps the rest for another paste.
 */
#include "browser/cloud_browser_clipboard.h"

#include "model/home_provider.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"

#include <QMimeData>

namespace {

const QString labelMime = QStringLiteral("application/x-qembra-cloud-label");
const QString folderMime = QStringLiteral("application/x-qembra-cloud-folder");

// Parses with exceptions off: malformed JSON gives a discarded value, which is no object, and so
// ends as nullopt just like missing data or another format.
std::optional<Json> mimeJson(const QMimeData *data, const QString &type)
{
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const Json parsed = Json::parse(data->data(type).toStdString(), nullptr, false);
    return parsed.is_object() ? std::optional<Json>(parsed) : std::nullopt;
}

// A string id is required. A missing name becomes empty and a missing parentId 0; a version is
// taken over only when it is an integer, and willAcceptFolderDrop refuses an entry without one.
std::optional<LocalFolderEntry> folderFromMime(const QMimeData *data)
{
    const std::optional<Json> json = mimeJson(data, folderMime);
    if (!json || !json->contains("id") || !(*json)["id"].is_string())
        return std::nullopt;
    LocalFolderEntry entry;
    entry.id = QString::fromStdString((*json)["id"].get<std::string>());
    entry.name = QString::fromStdString(json->value("name", std::string()));
    entry.savedName = entry.name;
    if (json->contains("version") && (*json)["version"].is_number_integer())
        entry.version = (*json)["version"].get<qint64>();
    entry.parentId = json->value("parentId", qint64(0));
    return entry;
}

std::optional<CloudLabelItem> labelFromMime(const QMimeData *data)
{
    const std::optional<Json> json = mimeJson(data, labelMime);
    return json ? CloudLabelItem::fromJson(*json) : std::nullopt;
}

} // namespace

CloudBrowserClipboard::CloudBrowserClipboard(CloudBrowserContext &context, CloudBrowserListing &listing,
                                             const CloudBrowserFolderNames &names, CloudBrowserSelection &selection,
                                             QObject *parent)
    : QObject(parent), _context(context), _listing(listing), _names(names), _selection(selection)
{
}

void CloudBrowserClipboard::clipLabels(const QList<CloudLabelItem> &items, ClipMode mode)
{
    // One open label refuses the whole cut, not just that label. Copying has no such limit.
    if (mode == ClipMode::cut && std::any_of(items.begin(), items.end(), CloudBrowserOpener::isCloudPathOpen))
        return _context.toast(trKey(QStringLiteral("mycloud_move_label_open_hint")));
    // An empty list leaves the earlier clip in place. A new clip replaces the old one whole and
    // remembers the folder on show, against which pasteHere checks a cut.
    if (!items.isEmpty()) {
        _clipboard = CloudClipboard{mode, _listing.currentFolderId(), items, {}};
        _context.changed();
    }
    _toastClipped(mode);
}

void CloudBrowserClipboard::clipFolders(const QList<LocalFolderEntry> &entries, ClipMode mode)
{
    // All or nothing: a single unsaved folder, or one without a version, refuses the whole clip,
    // because a cut later sends id and version with its request.
    if (std::any_of(entries.begin(), entries.end(),
                    [](const LocalFolderEntry &entry) { return !entry.isSaved() || !entry.version; }))
        return _context.toast(trKey(QStringLiteral("mycloud_paste_failed")));
    QList<FolderClipItem> items;
    for (const LocalFolderEntry &entry : entries) {
        if (const std::optional<qint64> id = entry.numericId(); id && entry.version)
            items << FolderClipItem{*id, entry.name, *entry.version, entry.parentId};
    }
    if (!items.isEmpty()) {
        // The first folder's parent stands as the source of the whole clip, so the same-folder
        // check in pasteHere counts on entries that share one parent.
        _clipboard = CloudClipboard{mode, items.first().parentId, {}, items};
        _context.changed();
    }
    _toastClipped(mode);
}

void CloudBrowserClipboard::_toastClipped(ClipMode mode) const
{
    _context.toast(mode == ClipMode::cut ? trKey(QStringLiteral("mycloud_cut_to_clipboard"))
                                         : trKey(QStringLiteral("mycloud_copied_to_clipboard")));
}

// Makes its checks before the first request, so a refused paste changes nothing: a folder into
// itself or below itself, a cut into its own source folder, then a cut label that is open.
void CloudBrowserClipboard::pasteHere(qint64 targetId, const QString &targetName)
{
    if (!_clipboard)
        return;
    if (_clipboard->holdsFolders()) {
        // The target's known path from the root: a clipped folder on it would hold its own copy.
        QList<qint64> targetPath;
        // With a path of 0, 5 and a target tile 9, targetPath becomes 0, 5, 9: a clipped 5 or 9 is
        // refused, a clipped 7 passes.
        for (const CloudPathSeg &seg : _listing.path())
            targetPath << seg.id;
        if (targetId != _listing.currentFolderId())
            targetPath << targetId;
        for (const FolderClipItem &item : std::as_const(_clipboard->folders)) {
            if (item.id == targetId || targetPath.contains(item.id))
                return _context.toast(trKey(QStringLiteral("mycloud_paste_into_self_or_descendant")));
        }
    }
    if (_clipboard->mode == ClipMode::cut && targetId == _clipboard->sourceFolderId)
        return _context.toast(trKey(QStringLiteral("mycloud_move_same_folder")));
    // Tested again although clipLabels did so, because a label may have been opened since it was
    // cut.
    if (_clipboard->mode == ClipMode::cut
        && std::any_of(_clipboard->labels.begin(), _clipboard->labels.end(), CloudBrowserOpener::isCloudPathOpen))
        return _context.toast(trKey(QStringLiteral("mycloud_move_label_open_hint")));
    // The clipboard is looked at again inside the callback, in case it is emptied before the login
    // check calls back. The paste then works on its own copy, so clipping something else does not
    // change a paste under way.
    _context.afterLoginCheck([this, targetId, targetName] {
        if (!_clipboard)
            return;
        if (_clipboard->holdsLabels())
            _pasteLabels(*_clipboard, targetId, targetName, 0);
        else if (_clipboard->holdsFolders())
            _pasteFolders(*_clipboard, targetId, targetName, 0);
    });
}

// Works on the live _clipboard, not on the copy the paste runs with, so a clip copied in the
// meantime is left alone. When the last item goes, the clipboard is reset and held() is empty.
void CloudBrowserClipboard::_removeMovedLabel(const QString &id)
{
    // A cut item that reached its target leaves the clipboard, and the view when it was listed here.
    if (_clipboard && _clipboard->mode == ClipMode::cut) {
        _clipboard->labels.removeIf([&](const CloudLabelItem &item) { return item.id == id; });
        if (!_clipboard->holdsLabels() && !_clipboard->holdsFolders())
            _clipboard.reset();
    }
    _selection.forgetLabel(id);
    _listing.unlistLabel(id);
}

// Handles the label at index and calls itself with index + 1 from the reply, so the requests run
// one after another. With three labels, index 3 ends in _afterPaste. The first failure stops the
// chain with a message: labels already pasted stay so, and _afterPaste is not reached.
void CloudBrowserClipboard::_pasteLabels(CloudClipboard clip, qint64 targetId, QString targetName, int index)
{
    if (index >= clip.labels.size())
        return _afterPaste(clip, targetId, targetName);
    const CloudLabelItem item = clip.labels.at(index);
    if (clip.mode == ClipMode::cut) {
        LabelCloudSaveService::move(
            targetId, item.id, item.version, this,
            [this, clip, targetId, targetName, index, item](const ServiceResult<qint64> &moved) {
                if (!moved.succeeded() || !moved.value)
                    return _context.showFailure(moved.error, trKey(QStringLiteral("mycloud_paste_failed")));
                _removeMovedLabel(item.id);
                _pasteLabels(clip, targetId, targetName, index + 1);
            });
        return;
    }
    LabelCloudSaveService::copy(
        item.id, targetId, this, [this, clip, targetId, targetName, index](const ServiceResult<QString> &copied) {
            if (!copied.succeeded() || !copied.value)
                return _context.showFailure(copied.error, trKey(QStringLiteral("mycloud_paste_failed")));
            _pasteLabels(clip, targetId, targetName, index + 1);
        });
}

// Runs the same chain of replies as _pasteLabels, but one callback serves both requests and
// therefore tests the mode itself: only a cut has to take the folder out of the clipboard and its
// old place.
void CloudBrowserClipboard::_pasteFolders(CloudClipboard clip, qint64 targetId, QString targetName, int index)
{
    if (index >= clip.folders.size())
        return _afterPaste(clip, targetId, targetName);
    const FolderClipItem item = clip.folders.at(index);
    auto next = [this, clip, targetId, targetName, index, item](const ServiceResult<CloudFolderSaveResult> &done) {
        if (!done.succeeded() || !done.value)
            return _context.showFailure(done.error, trKey(QStringLiteral("mycloud_paste_failed")));
        if (clip.mode == ClipMode::cut) {
            if (_clipboard && _clipboard->mode == ClipMode::cut) {
                _clipboard->folders.removeIf([&](const FolderClipItem &held) { return held.id == item.id; });
                if (!_clipboard->holdsFolders() && !_clipboard->holdsLabels())
                    _clipboard.reset();
            }
            // The folder's tile is removed only when its old parent is the folder on show; after
            // browsing elsewhere there is no such tile here.
            if (item.parentId == _listing.currentFolderId())
                _listing.removeFolder(QString::number(item.id));
            _context.changed();
        }
        _pasteFolders(clip, targetId, targetName, index + 1);
    };
    // A cut is a save under the folder's existing id and name with the target as parent. A copy
    // needs just the id and the target.
    if (clip.mode == ClipMode::cut)
        CloudFolderService::save(item.name, targetId, item.id, item.version, this, next);
    else
        CloudFolderService::copy(item.id, targetId, this, next);
}

void CloudBrowserClipboard::_afterPaste(const CloudClipboard &clip, qint64 targetId, const QString &targetName)
{
    // After a reload of the listing the counter is only for the other cloud views; else it also reloads this one.
    auto finish = [this, targetName](bool reloaded) {
        if (reloaded)
            _listing.announceCloudChange();
        else
            cloudFilesRefreshProvider().trigger();
        _context.toast(trKey(QStringLiteral("mycloud_paste_success"), {{QStringLiteral("folder"), targetName}}));
    };
    // The target is not on show, so there is no listing to wait for: the counter and the toast
    // follow at once.
    if (targetId != _listing.currentFolderId())
        return finish(false);
    // Folders cut from elsewhere: the folders again, and the counter reloads the rest. Else a reload, which ends
    // with the folders.
    if (!clip.holdsLabels() && clip.mode == ClipMode::cut)
        return _listing.loadFolders([finish] { finish(false); });
    // Labels, cut or copied, and copied folders come here when pasted into the folder on show. The
    // announcement and the toast wait until the reload is over.
    _listing.loadData(true);
    _listing.whenLoaded([finish] { finish(true); });
}

// The fields are those handed to CloudLabelItem::fromJson at the drop; sources is left out when
// unset. The result has no owner yet, so the caller must take it over.
QMimeData *CloudBrowserClipboard::dragData(const CloudLabelItem &item)
{
    Json json = Json::object();
    json["id"] = item.id.toStdString();
    json["title"] = item.title.toStdString();
    json["version"] = item.version;
    json["updatedAt"] = item.updatedAt.toStdString();
    if (item.sources)
        json["sources"] = *item.sources;
    auto *data = new QMimeData;
    data->setData(labelMime, QByteArray::fromStdString(json.dump()));
    return data;
}

// An unset version is left out rather than written as 0, so that the drop side can tell it is
// missing and refuse the folder.
QMimeData *CloudBrowserClipboard::dragData(const LocalFolderEntry &entry)
{
    Json json = Json::object();
    json["id"] = entry.id.toStdString();
    json["name"] = entry.name.toStdString();
    if (entry.version)
        json["version"] = *entry.version;
    json["parentId"] = entry.parentId;
    auto *data = new QMimeData;
    data->setData(folderMime, QByteArray::fromStdString(json.dump()));
    return data;
}

// A folder is not dropped on itself or on its present parent: one with parentId 7 is refused by
// folder 7. Both ids must be numeric, neither entry local, and the dragged one needs a version for
// the later save.
bool CloudBrowserClipboard::willAcceptFolderDrop(const LocalFolderEntry &dragged, const LocalFolderEntry &target)
{
    if (dragged.id == target.id || !dragged.numericId() || !target.numericId() || dragged.isLocal())
        return false;
    return !target.isLocal() && dragged.version && dragged.parentId != *target.numericId();
}

// The target must be saved and its name not being edited. That is enough for a label; a dragged
// folder must also pass willAcceptFolderDrop.
bool CloudBrowserClipboard::acceptsDrop(const QString &targetFolderId, const QMimeData *data) const
{
    const LocalFolderEntry *target = _listing.folder(targetFolderId);
    if (!target || !target->isSaved() || _names.editingFolderId() == targetFolderId)
        return false;
    if (labelFromMime(data))
        return true;
    const std::optional<LocalFolderEntry> dragged = folderFromMime(data);
    return dragged && willAcceptFolderDrop(*dragged, *target);
}

// The dereferences below rest on acceptsDrop, which has found the target and, where no label can
// be read, a folder. True means that the data was taken, not that the move succeeded: the request
// may still fail and then shows a message.
bool CloudBrowserClipboard::drop(const QString &targetFolderId, const QMimeData *data)
{
    if (!acceptsDrop(targetFolderId, data))
        return false;
    const LocalFolderEntry target = *_listing.folder(targetFolderId);
    if (const std::optional<CloudLabelItem> label = labelFromMime(data))
        _moveLabel(*label, target);
    else
        _moveFolder(*folderFromMime(data), target);
    return true;
}

void CloudBrowserClipboard::_moveLabel(const CloudLabelItem &label, const LocalFolderEntry &target)
{
    const qint64 targetId = *target.numericId();
    // The drag data of a label names no folder, so the folder on show counts as its present place.
    if (targetId == _listing.currentFolderId())
        return _context.toast(trKey(QStringLiteral("mycloud_move_same_folder")));
    if (CloudBrowserOpener::isCloudPathOpen(label))
        return _context.toast(trKey(QStringLiteral("mycloud_move_label_open_hint")));
    // The label and target are captured as copies, because the reply may come after the listing
    // has changed.
    _context.afterLoginCheck([this, label, target, targetId] {
        LabelCloudSaveService::move(
            targetId, label.id, label.version, this, [this, label, target](const ServiceResult<qint64> &moved) {
                if (!moved.succeeded() || !moved.value)
                    return _context.showFailure(moved.error, trKey(QStringLiteral("mycloud_move_failed")));
                _listing.unlistLabel(label.id);
                cloudFilesRefreshProvider().trigger();
                _context.toast(
                    trKey(QStringLiteral("mycloud_move_success"), {{QStringLiteral("folder"), target.name}}));
            });
    });
}

void CloudBrowserClipboard::_moveFolder(const LocalFolderEntry &dragged, const LocalFolderEntry &target)
{
    const qint64 targetId = *target.numericId();
    // Unlike for a label, the folder's own parentId is compared, since its drag data carries it.
    if (targetId == dragged.parentId)
        return _context.toast(trKey(QStringLiteral("mycloud_move_same_folder")));
    _context.afterLoginCheck([this, dragged, target, targetId] {
        CloudFolderService::save(dragged.name, targetId, dragged.numericId(), dragged.version, this,
                                 [this, dragged, target](const ServiceResult<CloudFolderSaveResult> &saved) {
                                     if (!saved.succeeded() || !saved.value)
                                         return _context.showFailure(saved.error,
                                                                     trKey(QStringLiteral("mycloud_paste_failed")));
                                     // The tile is dropped from the listing before the counter is
                                     // triggered, and only if the folder was listed here.
                                     if (dragged.parentId == _listing.currentFolderId())
                                         _listing.removeFolder(dragged.id);
                                     cloudFilesRefreshProvider().trigger();
                                     _context.toast(trKey(QStringLiteral("mycloud_move_success"),
                                                          {{QStringLiteral("folder"), target.name}}));
                                 });
    });
}
