#include "browser/cloud_browser_state.h"

#include "model/home_provider.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"

#include <QMimeData>

namespace {

const QString labelMime = QStringLiteral("application/x-qembra-cloud-label");
const QString folderMime = QStringLiteral("application/x-qembra-cloud-folder");

std::optional<Json> mimeJson(const QMimeData *data, const QString &type)
{
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const Json parsed = Json::parse(data->data(type).toStdString(), nullptr, false);
    return parsed.is_object() ? std::optional<Json>(parsed) : std::nullopt;
}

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

bool CloudClipboard::cutsLabel(const QString &id) const
{
    return mode == ClipMode::cut
           && std::any_of(labels.begin(), labels.end(), [&](const CloudLabelItem &item) { return item.id == id; });
}

bool CloudClipboard::cutsFolder(const QString &id) const
{
    return mode == ClipMode::cut && std::any_of(folders.begin(), folders.end(), [&](const FolderClipItem &item) {
               return QString::number(item.id) == id;
           });
}

void CloudBrowserState::setFolderClipboard(const QList<LocalFolderEntry> &entries, ClipMode mode)
{
    QList<FolderClipItem> items;
    for (const LocalFolderEntry &entry : entries) {
        if (const std::optional<qint64> id = entry.numericId(); id && entry.version)
            items << FolderClipItem{*id, entry.name, *entry.version, entry.parentId};
    }
    if (items.isEmpty())
        return;
    _clipboard = CloudClipboard{mode, items.first().parentId, {}, items};
    _changed();
}

void CloudBrowserState::pasteHere(qint64 targetId, const QString &targetName)
{
    if (!_clipboard)
        return;
    if (_clipboard->holdsFolders()) {
        // The target's known path from the root: a clipped folder on it would hold its own copy.
        QList<qint64> targetPath;
        for (const CloudPathSeg &seg : std::as_const(_path))
            targetPath << seg.id;
        if (targetId != currentFolderId())
            targetPath << targetId;
        for (const FolderClipItem &item : std::as_const(_clipboard->folders)) {
            if (item.id == targetId || targetPath.contains(item.id))
                return _toast(trKey(QStringLiteral("mycloud_paste_into_self_or_descendant")));
        }
    }
    if (_clipboard->mode == ClipMode::cut && targetId == _clipboard->sourceFolderId)
        return _toast(trKey(QStringLiteral("mycloud_move_same_folder")));
    if (_clipboard->mode == ClipMode::cut
        && std::any_of(_clipboard->labels.begin(), _clipboard->labels.end(), isCloudPathOpen))
        return _toast(trKey(QStringLiteral("mycloud_move_label_open_hint")));
    _afterLoginCheck([this, targetId, targetName] {
        if (!_clipboard)
            return;
        if (_clipboard->holdsLabels())
            _pasteLabels(*_clipboard, targetId, targetName, 0);
        else if (_clipboard->holdsFolders())
            _pasteFolders(*_clipboard, targetId, targetName, 0);
    });
}

void CloudBrowserState::_removeMovedLabel(const QString &id)
{
    // A cut item that reached its target leaves the clipboard, and the view when it was listed here.
    if (_clipboard && _clipboard->mode == ClipMode::cut) {
        _clipboard->labels.removeIf([&](const CloudLabelItem &item) { return item.id == id; });
        if (!_clipboard->holdsLabels() && !_clipboard->holdsFolders())
            _clipboard.reset();
    }
    _selectedLabelIds.removeAll(id);
    _unlistLabel(id);
}

void CloudBrowserState::_unlistLabel(const QString &id)
{
    if (_labels.removeIf([&](const CloudLabelItem &row) { return row.id == id; }) > 0)
        _total = std::max<qint64>(0, _total - 1);
    _payloadCache.remove(id);
    _changed();
}

void CloudBrowserState::_pasteLabels(CloudClipboard clip, qint64 targetId, QString targetName, int index)
{
    if (index >= clip.labels.size())
        return _afterPaste(clip, targetId, targetName);
    const CloudLabelItem item = clip.labels.at(index);
    if (clip.mode == ClipMode::cut) {
        LabelCloudSaveService::move(
            targetId, item.id, item.version, this,
            [this, clip, targetId, targetName, index, item](const ServiceResult<qint64> &moved) {
                if (!moved.succeeded() || !moved.value)
                    return _showFailure(moved.error, trKey(QStringLiteral("mycloud_paste_failed")));
                _removeMovedLabel(item.id);
                _pasteLabels(clip, targetId, targetName, index + 1);
            });
        return;
    }
    LabelCloudSaveService::copy(
        item.id, targetId, this, [this, clip, targetId, targetName, index](const ServiceResult<QString> &copied) {
            if (!copied.succeeded() || !copied.value)
                return _showFailure(copied.error, trKey(QStringLiteral("mycloud_paste_failed")));
            _pasteLabels(clip, targetId, targetName, index + 1);
        });
}

void CloudBrowserState::_pasteFolders(CloudClipboard clip, qint64 targetId, QString targetName, int index)
{
    if (index >= clip.folders.size())
        return _afterPaste(clip, targetId, targetName);
    const FolderClipItem item = clip.folders.at(index);
    auto next = [this, clip, targetId, targetName, index, item](const ServiceResult<CloudFolderSaveResult> &done) {
        if (!done.succeeded() || !done.value)
            return _showFailure(done.error, trKey(QStringLiteral("mycloud_paste_failed")));
        if (clip.mode == ClipMode::cut) {
            if (_clipboard && _clipboard->mode == ClipMode::cut) {
                _clipboard->folders.removeIf([&](const FolderClipItem &held) { return held.id == item.id; });
                if (!_clipboard->holdsFolders() && !_clipboard->holdsLabels())
                    _clipboard.reset();
            }
            if (item.parentId == currentFolderId())
                _removeFolder(QString::number(item.id));
            _changed();
        }
        _pasteFolders(clip, targetId, targetName, index + 1);
    };
    if (clip.mode == ClipMode::cut)
        CloudFolderService::save(item.name, targetId, item.id, item.version, this, next);
    else
        CloudFolderService::copy(item.id, targetId, this, next);
}

void CloudBrowserState::_afterPaste(const CloudClipboard &clip, qint64 targetId, const QString &targetName)
{
    // After a reload of this state the counter is only for the other cloud views; else it also reloads this one.
    auto finish = [this, targetName](bool reloaded) {
        if (reloaded)
            _announceCloudChange();
        else
            cloudFilesRefreshProvider().trigger();
        _toast(trKey(QStringLiteral("mycloud_paste_success"), {{QStringLiteral("folder"), targetName}}));
    };
    if (targetId != currentFolderId())
        return finish(false);
    // Folders cut from elsewhere: the folders again, and the counter reloads the rest. Else a reload, which ends
    // with the folders.
    if (!clip.holdsLabels() && clip.mode == ClipMode::cut)
        return _loadFolders([finish] { finish(false); });
    loadData(true);
    _whenLoaded([finish] { finish(true); });
}

QMimeData *CloudBrowserState::dragData(const CloudLabelItem &item)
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

QMimeData *CloudBrowserState::dragData(const LocalFolderEntry &entry)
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

bool CloudBrowserState::willAcceptFolderDrop(const LocalFolderEntry &dragged, const LocalFolderEntry &target)
{
    if (dragged.id == target.id || !dragged.numericId() || !target.numericId() || dragged.isLocal())
        return false;
    return !target.isLocal() && dragged.version && dragged.parentId != *target.numericId();
}

bool CloudBrowserState::acceptsDrop(const QString &targetFolderId, const QMimeData *data) const
{
    const LocalFolderEntry *target = folder(targetFolderId);
    if (!target || !target->isSaved() || _editingFolderId == targetFolderId)
        return false;
    if (labelFromMime(data))
        return true;
    const std::optional<LocalFolderEntry> dragged = folderFromMime(data);
    return dragged && willAcceptFolderDrop(*dragged, *target);
}

bool CloudBrowserState::drop(const QString &targetFolderId, const QMimeData *data)
{
    if (!acceptsDrop(targetFolderId, data))
        return false;
    const LocalFolderEntry target = *folder(targetFolderId);
    if (const std::optional<CloudLabelItem> label = labelFromMime(data))
        _moveLabel(*label, target);
    else
        _moveFolder(*folderFromMime(data), target);
    return true;
}

void CloudBrowserState::_moveLabel(const CloudLabelItem &label, const LocalFolderEntry &target)
{
    const qint64 targetId = *target.numericId();
    if (targetId == currentFolderId())
        return _toast(trKey(QStringLiteral("mycloud_move_same_folder")));
    if (isCloudPathOpen(label))
        return _toast(trKey(QStringLiteral("mycloud_move_label_open_hint")));
    _afterLoginCheck([this, label, target, targetId] {
        LabelCloudSaveService::move(
            targetId, label.id, label.version, this, [this, label, target](const ServiceResult<qint64> &moved) {
                if (!moved.succeeded() || !moved.value)
                    return _showFailure(moved.error, trKey(QStringLiteral("mycloud_move_failed")));
                _unlistLabel(label.id);
                cloudFilesRefreshProvider().trigger();
                _toast(trKey(QStringLiteral("mycloud_move_success"), {{QStringLiteral("folder"), target.name}}));
            });
    });
}

void CloudBrowserState::_moveFolder(const LocalFolderEntry &dragged, const LocalFolderEntry &target)
{
    const qint64 targetId = *target.numericId();
    if (targetId == dragged.parentId)
        return _toast(trKey(QStringLiteral("mycloud_move_same_folder")));
    _afterLoginCheck([this, dragged, target, targetId] {
        CloudFolderService::save(
            dragged.name, targetId, dragged.numericId(), dragged.version, this,
            [this, dragged, target](const ServiceResult<CloudFolderSaveResult> &saved) {
                if (!saved.succeeded() || !saved.value)
                    return _showFailure(saved.error, trKey(QStringLiteral("mycloud_paste_failed")));
                if (dragged.parentId == currentFolderId())
                    _removeFolder(dragged.id);
                cloudFilesRefreshProvider().trigger();
                _toast(trKey(QStringLiteral("mycloud_move_success"), {{QStringLiteral("folder"), target.name}}));
            });
    });
}
