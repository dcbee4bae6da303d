/*
 * Keeps the edited folder names and takes a committed one through the checks, the login and the
 * service. `commitFolderName` marks the folder in `_folderSavesRunning` and hands a `NameSave`
 * from step to step; `_folderNameSaved` and `_folderNameFailed` end the save and clear the mark.
 * When an answer is lost, the folders of the place are read to learn whether the save took effect,
 * and `_answersLost` keeps the question open for the next commit if that reading fails as well.
 * Typed texts are stored by folder id and move along when a new folder gets its number.
 */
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
    // Leaving the folder closes the editor and drops the typed texts. Running saves and lost
    // answers stay recorded, since their requests are not ended by the move.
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
    // Without `exceptId` no entry is exempt, as an empty optional equals no id. The comparison is
    // exact, so names that differ only in case are both allowed.
    return std::any_of(folders.begin(), folders.end(),
                       [&](const LocalFolderEntry &entry) { return entry.id != exceptId && entry.name == name; });
}

QString CloudBrowserFolderNames::nextNewFolderName() const
{
    // Counts up to the first free name: with the names for 1 and 2 listed and the one for 3 free,
    // it returns the one for 3. The loop ends only because each number gives a different text.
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
    // The proposed name is also the saved name, so a revert has something to return to, and the
    // version is empty because the service has not given one. The folder must be listed before its
    // editing starts, which looks it up.
    _listing.addFolder({id, name, name, std::nullopt, _listing.currentFolderId()});
    startFolderEditing(id);
}

void CloudBrowserFolderNames::startFolderEditing(const QString &id)
{
    // A text typed earlier is kept when the editor opens again; the listed name only fills a gap.
    if (!_folderNameTexts.contains(id)) {
        const LocalFolderEntry *entry = _listing.folder(id);
        _folderNameTexts.insert(id, entry ? entry->name : QString());
    }
    _editingFolderId = id;
    _context.changed();
    // The focus is asked for through the timer, after the change has been told, because the editor
    // may only come into being with that redraw.
    programTimers().schedule(0, this, [this, id] {
        if (_context.hooks().focusFolderEditor)
            _context.hooks().focusFolderEditor(id);
    });
}

void CloudBrowserFolderNames::folderEditorLostFocus(const QString &id)
{
    // Once a commit or a cancel has closed the editor, the id no longer matches and a late focus
    // loss does nothing.
    if (_editingFolderId == id && _folderNameTexts.contains(id))
        commitFolderName(id, _folderNameTexts.value(id), true);
}

void CloudBrowserFolderNames::cancelFolderEditing(const QString &id)
{
    // A name already on its way to the service is let through.
    const LocalFolderEntry *entry = _listing.folder(id);
    if (!entry || _editingFolderId != id || _folderSavesRunning.contains(id))
        return;
    // An unsaved folder has no saved state to fall back to, so cancelling its first edit removes
    // it.
    if (entry->isLocal())
        return _listing.removeFolder(id);
    // The revert writes the saved name into the typed texts, so the disposal has to come after it
    // to leave none behind.
    _revertFolderName(id, false);
    _disposeFolderUi(id);
}

void CloudBrowserFolderNames::_revertFolderName(const QString &id, bool selectAll)
{
    // The entry and the typed text go back together, or the editor would still show the refused
    // name. A folder no longer listed is passed over.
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
    // An empty name quietly returns to the saved one. A taken name does so with the text selected,
    // ready to be typed over. The folder's own id is exempt, so committing an unchanged name gets
    // through.
    if (name.isEmpty())
        return _revertFolderName(id, false);
    if (_isFolderNameTaken(name, id))
        return _revertFolderName(id, true);
    // The mark is set before a login dialog can open, so the focus loss that the dialog may cause
    // does not start a second commit.
    _folderSavesRunning << id;
    // The entry is copied because the listing may change during the login or the request, and
    // `found` points into it.
    const NameSave save{*found, name, fromFocusLoss};
    // A refused login leaves the folder as it is, its editor open.
    if (CloudAuthStorage::isLoggedIn())
        return _saveFolderName(save);
    if (!_context.hooks().login) {
        _folderSavesRunning.removeAll(id);
        return;
    }
    QPointer<CloudBrowserFolderNames> self(this);
    _context.hooks().login([self, save] {
        if (!self)
            return;
        // The mark goes first and comes back only after a login, so closing the dialog without one
        // leaves the folder free for another commit.
        self->_folderSavesRunning.removeAll(save.entry.id);
        if (CloudAuthStorage::isLoggedIn()) {
            self->_folderSavesRunning << save.entry.id;
            self->_saveFolderName(save);
        }
    });
}

void CloudBrowserFolderNames::_saveFolderName(const NameSave &save)
{
    // The service may have made or renamed the folder after an answer that never came: it is asked first.
    if (const auto lost = _answersLost.constFind(save.entry.id); lost != _answersLost.constEnd())
        return _lookUpFolderName(save, *lost, true);
    // A rename is known by the folder's number and needs no list of earlier ids, so it is sent
    // with an empty set.
    if (save.entry.isLocal())
        return _listThenCreateFolder(save);
    _sendFolderName(save, save.entry.version, {});
}

void CloudBrowserFolderNames::_listThenCreateFolder(const NameSave &save)
{
    QPointer<CloudBrowserFolderNames> self(this);
    CloudFolderService::list(save.entry.parentId, this,
                             [self, save](const ServiceResult<QList<CloudFolderRow>> &listed) {
                                 if (!self)
                                     return;
                                 if (!listed.succeeded())
                                     return self->_folderNameFailed(save, listed.error);
                                 QSet<qint64> listedBefore;
                                 for (const CloudFolderRow &row : *listed.value)
                                     listedBefore.insert(row.id);
                                 self->_sendFolderName(save, std::nullopt, listedBefore);
                             });
}

void CloudBrowserFolderNames::_sendFolderName(const NameSave &save, const std::optional<qint64> &version,
                                              const QSet<qint64> &listedBefore)
{
    // The number decides what is asked for: without one the service gets neither number nor
    // version and makes a folder, with one it renames that folder.
    const std::optional<qint64> numericId = save.entry.isLocal() ? std::nullopt : save.entry.numericId();
    QPointer<CloudBrowserFolderNames> self(this);
    CloudFolderService::save(save.name, save.entry.parentId, numericId, numericId ? version : std::nullopt, this,
                             [self, save, listedBefore](const ServiceResult<CloudFolderSaveResult> &saved) {
                                 if (!self)
                                     return;
                                 if (saved.succeeded() && saved.value)
                                     return self->_folderNameSaved(save, saved.value->id, saved.value->version);
                                 // A lost answer is kept apart from a failure, since the service
                                 // may have carried out the save before the answer was lost.
                                 if (saved.answerLost)
                                     return self->_lookUpFolderName(save, listedBefore, false, saved.error);
                                 self->_folderNameFailed(save, saved.error);
                             });
}

void CloudBrowserFolderNames::_lookUpFolderName(const NameSave &save, const QSet<qint64> &listedBefore, bool thenSend,
                                                const std::optional<QString> &lostError)
{
    const std::optional<qint64> numericId = save.entry.isLocal() ? std::nullopt : save.entry.numericId();
    QPointer<CloudBrowserFolderNames> self(this);
    CloudFolderService::findSaved(
        save.name, save.entry.parentId, numericId, listedBefore, this,
        [self, save, listedBefore, thenSend, lostError, numericId](const ServiceResult<LostFolderSave> &found) {
            if (!self)
                return;
            // The ids kept are those from before the lost send. A newer list could already hold
            // the folder it made, which would then pass for an old one.
            if (!found.succeeded()) {
                // Still unknown: the next commit asks again before it sends.
                self->_answersLost.insert(save.entry.id, listedBefore);
                return self->_folderNameFailed(save, found.error);
            }
            self->_answersLost.remove(save.entry.id);
            const std::optional<CloudFolderRow> &row = found.value->saved;
            // A row found under another name does not confirm this save.
            if (row && row->name == save.name)
                return self->_folderNameSaved(save, row->id, row->version);
            // The folders just read are those of the place before this send.
            if (thenSend) {
                // A rename goes out with the version just read. If the entry holds version 4 and
                // an earlier lost rename raised it to 5, the send carries 5.
                const std::optional<qint64> version =
                    row && numericId ? std::optional<qint64>(row->version) : save.entry.version;
                return self->_sendFolderName(save, version, found.value->listedIds);
            }
            // The service did not make it: sending it again makes one folder.
            self->_folderNameFailed(save, lostError);
        });
}

void CloudBrowserFolderNames::_folderNameFailed(const NameSave &save, const std::optional<QString> &error)
{
    _folderSavesRunning.removeAll(save.entry.id);
    // An expired login skips the revert, so the typed name stays for a commit after the login; the
    // mark is already cleared by then.
    if (error == QString(ServiceError::cloudUnauthorized))
        return void(_context.offerLoginIfUnauthorized(error));
    _context.showFailure(error, trKey(QStringLiteral("save_failed")));
    _revertFolderName(save.entry.id, true);
}

void CloudBrowserFolderNames::_folderNameSaved(const NameSave &save, qint64 savedId, qint64 version)
{
    const LocalFolderEntry &entry = save.entry;
    _folderSavesRunning.removeAll(entry.id);
    // A new folder trades its page id for the service's number, so a saved id of 57 makes it "57";
    // a renamed folder keeps its id.
    const QString newId = entry.isLocal() ? QString::number(savedId) : entry.id;
    if (newId != entry.id && _folderNameTexts.contains(entry.id))
        _folderNameTexts.insert(newId, _folderNameTexts.take(entry.id));
    // The folder may have left the listing while the save ran; then there is no entry to update.
    if (LocalFolderEntry *listed = _listing.folder(entry.id)) {
        listed->id = newId;
        listed->version = version;
        listed->name = save.name;
        // Later reverts return to this name.
        listed->savedName = save.name;
    }
    if (_editingFolderId == entry.id)
        _editingFolderId.reset();
    _context.changed();
    // After a focus loss the editor has already given up the keyboard. Otherwise the hook gets the
    // new id, as the entry carries it by now.
    if (!save.fromFocusLoss && _context.hooks().unfocusFolderEditor)
        _context.hooks().unfocusFolderEditor(newId);
}
