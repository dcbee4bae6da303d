#pragma once

#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_listing.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

// The names of the listed folders as they are edited: the one name editor open, the texts typed, new folders
// that exist only in the page until their name is committed, and the saves of names.
class CloudBrowserFolderNames : public QObject {
    Q_OBJECT
public:
    CloudBrowserFolderNames(CloudBrowserContext &context, CloudBrowserListing &listing, QObject *parent = nullptr);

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

private:
    // One commit of a name: the folder as it was when the commit began.
    struct NameSave {
        LocalFolderEntry entry;
        QString name;
        bool fromFocusLoss = false;
    };
    void _saveFolderName(const NameSave &save);
    // A create reads the folders of the place first: a folder of the name that was not among them can only be the
    // one the create made, should its answer be lost.
    void _listThenCreateFolder(const NameSave &save);
    void _sendFolderName(const NameSave &save, const std::optional<qint64> &version, const QSet<qint64> &listedBefore);
    // After an answer that never came, or before sending again when one was lost earlier (`thenSend`): the folders of
    // the place are read, and a folder the lost save made or renamed is the result.
    void _lookUpFolderName(const NameSave &save, const QSet<qint64> &listedBefore, bool thenSend,
                           const std::optional<QString> &lostError = {});
    void _folderNameSaved(const NameSave &save, qint64 savedId, qint64 version);
    void _folderNameFailed(const NameSave &save, const std::optional<QString> &error);
    void _disposeFolderUi(const QString &id);
    void _revertFolderName(const QString &id, bool selectAll);
    bool _isFolderNameTaken(const QString &name, const std::optional<QString> &exceptId = {}) const;

    CloudBrowserContext &_context;
    CloudBrowserListing &_listing;
    std::optional<QString> _editingFolderId;
    QHash<QString, QString> _folderNameTexts;
    QStringList _folderSavesRunning; // one save per edit: a second trigger of the same edit is dropped
    // Folders whose save went out and was never answered, with the ids of the place listed before it was sent.
    QHash<QString, QSet<qint64>> _answersLost;
};
