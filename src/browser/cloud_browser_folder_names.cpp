#include "browser/cloud_browser_folder_names.h"

#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/service_errors.h"

#include <QPointer>
#include <QUuid>

CloudBrowserFolderNames::CloudBrowserFolderNames(CloudBrowserContext &context, CloudBrowserListing &listing,
                                                 QObject *parent)
    : QObject(parent), _context(context), _listing(listing)
{
    connect(&_listing, &CloudBrowserListing::navigated, this, [this] {
        _editingFolderId.reset();
        _folderNameTexts.clear();
    });
    connect(&_listing, &CloudBrowserListing::folderRemoved, this, [this](const QString &id) { _disposeFolderUi(id); });
}

void CloudBrowserFolderNames::_disposeFolderUi(const QString &id)
{
    _folderNameTexts.remove(id);
    if (_editingFolderId == id)
        _editingFolderId.reset();
}

bool CloudBrowserFolderNames::_isFolderNameTaken(const QString &name, const std::optional<QString> &exceptId) const
{
    const QList<LocalFolderEntry> &folders = _listing.folders();
    return std::any_of(folders.begin(), folders.end(),
                       [&](const LocalFolderEntry &entry) { return entry.id != exceptId && entry.name == name; });
}

QString CloudBrowserFolderNames::nextNewFolderName() const
{
    for (int n = 1;; ++n) {
        const QString candidate =
            trKey(QStringLiteral("mycloud_new_folder_name"), {{QStringLiteral("n"), QString::number(n)}});
        if (!_isFolderNameTaken(candidate))
            return candidate;
    }
}

void CloudBrowserFolderNames::addLocalFolder()
{
    // Only in the page until its name is committed: no login and no request yet.
    const QString id = QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString name = nextNewFolderName();
    _listing.addFolder({id, name, name, std::nullopt, _listing.currentFolderId()});
    startFolderEditing(id);
}

void CloudBrowserFolderNames::startFolderEditing(const QString &id)
{
    if (!_folderNameTexts.contains(id)) {
        const LocalFolderEntry *entry = _listing.folder(id);
        _folderNameTexts.insert(id, entry ? entry->name : QString());
    }
    _editingFolderId = id;
    _context.changed();
    programTimers().schedule(0, this, [this, id] {
        if (_context.hooks().focusFolderEditor)
            _context.hooks().focusFolderEditor(id);
    });
}

void CloudBrowserFolderNames::folderEditorLostFocus(const QString &id)
{
    if (_editingFolderId == id && _folderNameTexts.contains(id))
        commitFolderName(id, _folderNameTexts.value(id), true);
}

void CloudBrowserFolderNames::cancelFolderEditing(const QString &id)
{
    // A name already on its way to the service is let through.
    const LocalFolderEntry *entry = _listing.folder(id);
    if (!entry || _editingFolderId != id || _folderSavesRunning.contains(id))
        return;
    if (entry->isLocal())
        return _listing.removeFolder(id);
    _revertFolderName(id, false);
    _disposeFolderUi(id);
}

void CloudBrowserFolderNames::_revertFolderName(const QString &id, bool selectAll)
{
    if (LocalFolderEntry *entry = _listing.folder(id)) {
        entry->name = entry->savedName;
        _folderNameTexts.insert(id, entry->savedName);
    }
    _context.changed();
    if (selectAll && _context.hooks().selectFolderName)
        _context.hooks().selectFolderName(id);
}

void CloudBrowserFolderNames::commitFolderName(const QString &id, const QString &text, bool fromFocusLoss)
{
    const LocalFolderEntry *found = _listing.folder(id);
    // Enter and the focus loss that follows it are one edit: the second arrives while the first saves.
    if (!found || _folderSavesRunning.contains(id))
        return;
    const QString name = text.trimmed();
    if (name.isEmpty())
        return _revertFolderName(id, false);
    if (_isFolderNameTaken(name, id))
        return _revertFolderName(id, true);
    _folderSavesRunning << id;
    QPointer<CloudBrowserFolderNames> self(this);
    const LocalFolderEntry entry = *found;
    auto save = [self, entry, name, fromFocusLoss] {
        if (!self)
            return;
        const std::optional<qint64> numericId = entry.isLocal() ? std::nullopt : entry.numericId();
        CloudFolderService::save(name, entry.parentId, numericId, numericId ? entry.version : std::nullopt, self,
                                 [self, entry, name, fromFocusLoss](const ServiceResult<CloudFolderSaveResult> &saved) {
                                     self->_folderSavesRunning.removeAll(entry.id);
                                     if (!saved.succeeded() || !saved.value) {
                                         if (saved.error == QString(ServiceError::cloudUnauthorized))
                                             return void(self->_context.offerLoginIfUnauthorized(saved.error));
                                         self->_context.showFailure(saved.error, trKey(QStringLiteral("save_failed")));
                                         return self->_revertFolderName(entry.id, true);
                                     }
                                     const QString newId =
                                         entry.isLocal() ? QString::number(saved.value->id) : entry.id;
                                     if (newId != entry.id && self->_folderNameTexts.contains(entry.id))
                                         self->_folderNameTexts.insert(newId, self->_folderNameTexts.take(entry.id));
                                     if (LocalFolderEntry *listed = self->_listing.folder(entry.id)) {
                                         listed->id = newId;
                                         listed->version = saved.value->version;
                                         listed->name = name;
                                         listed->savedName = name;
                                     }
                                     if (self->_editingFolderId == entry.id)
                                         self->_editingFolderId.reset();
                                     self->_context.changed();
                                     if (!fromFocusLoss && self->_context.hooks().unfocusFolderEditor)
                                         self->_context.hooks().unfocusFolderEditor(newId);
                                 });
    };
    // A refused login leaves the folder as it is, its editor open.
    if (CloudAuthStorage::isLoggedIn())
        return save();
    if (!_context.hooks().login) {
        _folderSavesRunning.removeAll(id);
        return;
    }
    _context.hooks().login([self, id, save] {
        if (!self)
            return;
        self->_folderSavesRunning.removeAll(id);
        if (CloudAuthStorage::isLoggedIn()) {
            self->_folderSavesRunning << id;
            save();
        }
    });
}
