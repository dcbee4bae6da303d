/*
 * Handles the folders in the browser's state: taps, the context menu, deletes and name edits. The
 * methods share the list of folders, the selected ids, the one open name editor and the texts
 * typed so far, and they tell the screen after changing them. Deletes and name saves check what
 * they can in the page, make sure of the login, send a request and then update the folder by its
 * id when the answer comes. A folder that exists only in the page is deleted without a request,
 * and its first saved name creates it on the service.
 */
#include "browser/cloud_browser_state.h"

#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/service_errors.h"

#include <QUuid>

LocalFolderEntry LocalFolderEntry::fromRow(const CloudFolderRow &row)
{
    // The row's name serves as both the shown and the saved name, so a later revert returns to
    // what the service holds.
    return {QString::number(row.id), row.name, row.name, row.version, row.parentId};
}

std::optional<qint64> LocalFolderEntry::numericId() const
{
    // The flag decides, not the value, because a failed conversion also gives 0. "42" gives 42,
    // while a page id such as "local-" with a UUID gives nothing.
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

const LocalFolderEntry *CloudBrowserState::folder(const QString &id) const
{
    for (const LocalFolderEntry &entry : _folders) {
        // The pointer leads into `_folders`, so it must not be kept across a change of that list.
        // An id that is not listed gives null.
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void CloudBrowserState::folderPrimaryTap(const LocalFolderEntry &entry, bool shiftHeld)
{
    // Taps on a folder whose name is being edited neither select nor open it.
    if (_editingFolderId == entry.id)
        return;
    // The second tap opens the folder and returns before the selection code, so it does not count
    // as another selecting tap.
    if (_secondQuickTap(_lastFolderTapAt, _lastFolderTapId, entry.id))
        return enterFolder(entry);
    // A tap on a folder ends the selection of labels, so the two kinds are not left selected
    // together.
    _selectedLabelIds.clear();
    _selectByTap(_selectedFolderIds, entry.id, shiftHeld);
    _selectionChanged();
}

QList<LocalFolderEntry> CloudBrowserState::folderMenuTargets(const LocalFolderEntry &entry) const
{
    // The targets are worked out against the filtered folders, not against the whole list.
    return _menuTargets(_selectedFolderIds, entry, filteredFolders());
}

QStringList CloudBrowserState::folderMenuValues(const LocalFolderEntry &entry) const
{
    // Opening and renaming make sense for one folder only. One saved folder with a filled
    // clipboard gets open, rename, copy, cut, pasteInto and delete; three folders get copy, cut
    // and delete.
    const bool one = folderMenuTargets(entry).size() == 1;
    QStringList values;
    if (one)
        values << QStringLiteral("open") << QStringLiteral("rename");
    values << QStringLiteral("copy") << QStringLiteral("cut");
    // Pasting needs the folder's number as its destination, which an unsaved folder does not have.
    if (one && entry.isSaved() && _clipboard)
        values << QStringLiteral("pasteInto");
    values << QStringLiteral("delete");
    return values;
}

void CloudBrowserState::folderMenuAction(const LocalFolderEntry &entry, const QString &value)
{
    // Only delete, copy and cut act on all targets; open, rename and pasteInto use the folder the
    // menu belongs to.
    const QList<LocalFolderEntry> targets = folderMenuTargets(entry);
    if (value == QLatin1String("open")) {
        enterFolder(entry);
    } else if (value == QLatin1String("rename")) {
        startFolderEditing(entry.id);
    } else if (value == QLatin1String("delete")) {
        deleteFolders(targets);
    } else if (value == QLatin1String("copy") || value == QLatin1String("cut")) {
        const bool cut = value == QLatin1String("cut");
        // One target that is unsaved or has no version refuses the whole copy or cut, and the
        // clipboard keeps what it held.
        if (std::any_of(targets.begin(), targets.end(),
                        [](const LocalFolderEntry &target) { return !target.isSaved() || !target.version; }))
            return _toast(trKey(QStringLiteral("mycloud_paste_failed")));
        setFolderClipboard(targets, cut ? ClipMode::cut : ClipMode::copy);
        _toast(cut ? trKey(QStringLiteral("mycloud_cut_to_clipboard"))
                   : trKey(QStringLiteral("mycloud_copied_to_clipboard")));
    } else if (value == QLatin1String("pasteInto")) {
        if (const std::optional<qint64> id = entry.numericId())
            pasteHere(*id, entry.name);
    }
}

void CloudBrowserState::deleteFolders(const QList<LocalFolderEntry> &targets)
{
    // Without a way to ask the user, nothing is deleted.
    if (targets.isEmpty() || !_hooks.confirm)
        return;
    QPointer<CloudBrowserState> self(this);
    _hooks.confirm(QStringLiteral("mycloud_folder_delete_confirm"), [self, targets](bool yes) {
        if (!self || !yes)
            return;
        // A single folder may be an unsaved one that needs no login, so its own method decides on
        // that. For several, one check covers the chain.
        if (targets.size() == 1)
            return self->_deleteOneFolder(targets.first());
        self->_afterLoginCheck([self, targets] {
            if (self)
                self->_deleteFoldersFrom(targets, 0);
        });
    });
}

void CloudBrowserState::_deleteOneFolder(const LocalFolderEntry &entry)
{
    // Nothing on the service matches this folder, so removing it from the page completes the
    // delete at once.
    if (entry.isLocal()) {
        _removeFolder(entry.id);
        return _toast(trKey(QStringLiteral("delete_success")));
    }
    const std::optional<qint64> id = entry.numericId();
    // The request below dereferences the number and the version, so a folder lacking either one is
    // refused here.
    if (!id || !entry.version)
        return _toast(trKey(QStringLiteral("delete_failed")));
    _afterLoginCheck([this, entry, id] {
        CloudFolderService::deleteFolder(*id, *entry.version, this, [this, entry](const ServiceFlag &deleted) {
            // An answer without a value is treated like a refusal. Until a true value arrives the
            // folder stays in the list.
            if (!deleted.succeeded() || !deleted.value.value_or(false))
                return _showFailure(deleted.error, trKey(QStringLiteral("delete_failed")));
            _removeFolder(entry.id);
            _afterFolderDeletes();
        });
    });
}

void CloudBrowserState::_deleteFoldersFrom(QList<LocalFolderEntry> targets, int deleted)
{
    // The end of the chain reloads once for all folders. With one unsaved and two saved folders
    // deleted, `deleted` arrives here as 3.
    if (targets.isEmpty()) {
        if (deleted > 0)
            _afterFolderDeletes();
        return;
    }
    const LocalFolderEntry entry = targets.takeFirst();
    if (entry.isLocal()) {
        _removeFolder(entry.id);
        // Nothing has to be awaited for an unsaved folder, so the chain continues directly.
        return _deleteFoldersFrom(targets, deleted + 1);
    }
    const std::optional<qint64> id = entry.numericId();
    if (!id || !entry.version)
        return _deleteFoldersFrom(targets, deleted);
    CloudFolderService::deleteFolder(*id, *entry.version, this,
                                     [this, entry, targets, deleted](const ServiceFlag &done) {
                                         // A failure leaves the chain without a further call, so
                                         // the remaining targets are never requested.
                                         if (!done.succeeded() || !done.value.value_or(false))
                                             return _showFailure(done.error, trKey(QStringLiteral("delete_failed")));
                                         _removeFolder(entry.id);
                                         _deleteFoldersFrom(targets, deleted + 1);
                                     });
}

void CloudBrowserState::_afterFolderDeletes()
{
    // The reload ends with the folders.
    loadData(true);
    // The announcement and the toast wait for the reload, so both come when the new listing is
    // there.
    _whenLoaded([this] {
        _announceCloudChange();
        _toast(trKey(QStringLiteral("delete_success")));
    });
}

void CloudBrowserState::_removeFolder(const QString &id)
{
    // The folder leaves the list, the selection and the editor before the change is told, so the
    // redraw meets no id without a folder.
    _folders.removeIf([&](const LocalFolderEntry &entry) { return entry.id == id; });
    _selectedFolderIds.removeAll(id);
    _disposeFolderUi(id);
    _changed();
}

void CloudBrowserState::_disposeFolderUi(const QString &id)
{
    _folderNameTexts.remove(id);
    // An editor open on another folder is left alone.
    if (_editingFolderId == id)
        _editingFolderId.reset();
}

// --- names

bool CloudBrowserState::_isFolderNameTaken(const QString &name, const std::optional<QString> &exceptId) const
{
    // Only the folders loaded in the list are compared, and case counts. With `exceptId` a folder
    // does not clash with its own name.
    return std::any_of(_folders.begin(), _folders.end(),
                       [&](const LocalFolderEntry &entry) { return entry.id != exceptId && entry.name == name; });
}

QString CloudBrowserState::nextNewFolderName() const
{
    // Takes the lowest free number, so a gap is filled: with the names for 1 and 3 in the list,
    // the result is the one for 2. Each number has to yield a different text, or the search would
    // not end.
    for (int n = 1;; ++n) {
        const QString candidate =
            trKey(QStringLiteral("mycloud_new_folder_name"), {{QStringLiteral("n"), QString::number(n)}});
        if (!_isFolderNameTaken(candidate))
            return candidate;
    }
}

void CloudBrowserState::addLocalFolder()
{
    // Only in the page until its name is committed: no login and no request yet.
    const QString id = QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString name = nextNewFolderName();
    // The entry is appended before the editing starts, because that step reads the name from the
    // list and would otherwise begin with an empty text.
    _folders.append({id, name, name, std::nullopt, currentFolderId()});
    startFolderEditing(id);
}

void CloudBrowserState::startFolderEditing(const QString &id)
{
    // Whatever was typed before and not disposed of wins over the listed name.
    if (!_folderNameTexts.contains(id)) {
        const LocalFolderEntry *entry = folder(id);
        _folderNameTexts.insert(id, entry ? entry->name : QString());
    }
    _editingFolderId = id;
    _changed();
    // The zero delay puts the focus request behind the change just told, which gives the screen
    // the chance to create the editor first.
    programTimers().schedule(0, this, [this, id] {
        if (_hooks.focusFolderEditor)
            _hooks.focusFolderEditor(id);
    });
}

void CloudBrowserState::folderEditorLostFocus(const QString &id)
{
    // Both tests are needed: the folder must still be the one in edit, and there must be a typed
    // text to commit.
    if (_editingFolderId == id && _folderNameTexts.contains(id))
        commitFolderName(id, _folderNameTexts.value(id), true);
}

void CloudBrowserState::cancelFolderEditing(const QString &id)
{
    // A name already on its way to the service is let through.
    const LocalFolderEntry *entry = folder(id);
    if (!entry || _editingFolderId != id || _folderSavesRunning.contains(id))
        return;
    // For a folder never saved, Escape takes back its creation as well as the name.
    if (entry->isLocal())
        return _removeFolder(id);
    // Reverting stores the saved name as typed text again; the disposal that follows clears it and
    // closes the editor.
    _revertFolderName(id, false);
    _disposeFolderUi(id);
}

void CloudBrowserState::_revertFolderName(const QString &id, bool selectAll)
{
    for (LocalFolderEntry &entry : _folders) {
        if (entry.id == id) {
            // The list and the editor's text are reset as a pair, so that they agree at the
            // redraw.
            entry.name = entry.savedName;
            _folderNameTexts.insert(id, entry.savedName);
        }
    }
    _changed();
    // The selection is asked for after the change is told, so it applies to the restored text.
    if (selectAll && _hooks.selectFolderName)
        _hooks.selectFolderName(id);
}

void CloudBrowserState::commitFolderName(const QString &id, const QString &text, bool fromFocusLoss)
{
    const LocalFolderEntry *found = folder(id);
    // Enter and the focus loss that follows it are one edit: the second arrives while the first saves.
    if (!found || _folderSavesRunning.contains(id))
        return;
    const QString name = text.trimmed();
    // A name of blanks only is empty after trimming and counts as no rename. The selecting revert
    // is kept for a name already in use, where the user is expected to type another.
    if (name.isEmpty())
        return _revertFolderName(id, false);
    if (_isFolderNameTaken(name, id))
        return _revertFolderName(id, true);
    // From here on the folder counts as being saved, also while the login dialog is open, so a
    // further commit or an Escape is ignored.
    _folderSavesRunning << id;
    QPointer<CloudBrowserState> self(this);
    // The copy keeps the parent, number and version of this moment, whatever happens to the list
    // before the answer.
    const LocalFolderEntry entry = *found;
    // The request is wrapped so that it can run at once or after the login, with the same name and
    // entry.
    auto save = [self, entry, name, fromFocusLoss] {
        if (!self)
            return;
        // An unsaved folder has no number, and then no version is sent either: the service creates
        // a folder instead of renaming one.
        const std::optional<qint64> numericId = entry.isLocal() ? std::nullopt : entry.numericId();
        CloudFolderService::save(name, entry.parentId, numericId, numericId ? entry.version : std::nullopt, self,
                                 [self, entry, name, fromFocusLoss](const ServiceResult<CloudFolderSaveResult> &saved) {
                                     // The mark is cleared whatever the outcome, or the folder
                                     // could not be renamed again.
                                     self->_folderSavesRunning.removeAll(entry.id);
                                     if (!saved.succeeded() || !saved.value) {
                                         // With an expired login the typed name is not reverted,
                                         // so the user can commit it again after logging in.
                                         if (saved.error == QString(ServiceError::cloudUnauthorized))
                                             return void(self->_offerLoginIfUnauthorized(saved.error));
                                         self->_showFailure(saved.error, trKey(QStringLiteral("save_failed")));
                                         return self->_revertFolderName(entry.id, true);
                                     }
                                     // The service's number replaces the page id: a new folder
                                     // saved as 57 is "57" from now on.
                                     const QString newId =
                                         entry.isLocal() ? QString::number(saved.value->id) : entry.id;
                                     // Without this move the text would stay under an id that no
                                     // folder carries any more.
                                     if (newId != entry.id && self->_folderNameTexts.contains(entry.id))
                                         self->_folderNameTexts.insert(newId, self->_folderNameTexts.take(entry.id));
                                     for (LocalFolderEntry &listed : self->_folders) {
                                         // The entry is looked up by its old id, since the list
                                         // may have changed during the request. If it is gone,
                                         // nothing is updated.
                                         if (listed.id == entry.id) {
                                             listed.id = newId;
                                             // The next rename or delete sends this version, so it
                                             // has to follow each save.
                                             listed.version = saved.value->version;
                                             listed.name = name;
                                             listed.savedName = name;
                                         }
                                     }
                                     // If the user has meanwhile started to edit another folder,
                                     // that editor stays open.
                                     if (self->_editingFolderId == entry.id)
                                         self->_editingFolderId.reset();
                                     self->_changed();
                                     // Only a commit by key still has the keyboard in the editor;
                                     // one caused by a focus loss has nothing to give up.
                                     if (!fromFocusLoss && self->_hooks.unfocusFolderEditor)
                                         self->_hooks.unfocusFolderEditor(newId);
                                 });
    };
    // A refused login leaves the folder as it is, its editor open.
    if (CloudAuthStorage::isLoggedIn())
        return save();
    if (!_hooks.login) {
        // With no dialog to open, the mark must go, or the folder would stay blocked for later
        // commits.
        _folderSavesRunning.removeAll(id);
        return;
    }
    _hooks.login([self, id, save] {
        if (!self)
            return;
        // Clearing the mark before the test means that a dialog closed without a login leaves no
        // save pending; the next line of the path sets it again for the real one.
        self->_folderSavesRunning.removeAll(id);
        if (CloudAuthStorage::isLoggedIn()) {
            self->_folderSavesRunning << id;
            save();
        }
    });
}
