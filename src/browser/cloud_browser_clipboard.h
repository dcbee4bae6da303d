#pragma once

#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_folder_names.h"
#include "browser/cloud_browser_listing.h"
#include "browser/cloud_browser_opener.h"
#include "browser/cloud_browser_selection.h"

#include <QObject>

#include <optional>

class QMimeData;

// The browser's own clipboard and the moves: labels or folders copied or cut, pasted into a folder, and
// tiles dragged onto a folder tile.
class CloudBrowserClipboard : public QObject {
    Q_OBJECT
public:
    CloudBrowserClipboard(CloudBrowserContext &context, CloudBrowserListing &listing,
                          const CloudBrowserFolderNames &names, CloudBrowserSelection &selection,
                          QObject *parent = nullptr);

    const std::optional<CloudClipboard> &held() const { return _clipboard; }
    // Copies or cuts the labels, with a toast; a label open in a tab is not cut.
    void clipLabels(const QList<CloudLabelItem> &items, ClipMode mode);
    // Copies or cuts the folders, with a toast; only saved folders can be.
    void clipFolders(const QList<LocalFolderEntry> &entries, ClipMode mode);
    void pasteHere(qint64 targetId, const QString &targetName);

    // Drag data of a label or a folder tile.
    static QMimeData *dragData(const CloudLabelItem &item);
    static QMimeData *dragData(const LocalFolderEntry &entry);
    // Whether the folder tile with this id takes the dragged data.
    bool acceptsDrop(const QString &targetFolderId, const QMimeData *data) const;
    // Drops the data on the folder tile; false when the tile does not take it.
    bool drop(const QString &targetFolderId, const QMimeData *data);
    static bool willAcceptFolderDrop(const LocalFolderEntry &dragged, const LocalFolderEntry &target);

private:
    void _toastClipped(ClipMode mode) const;
    void _pasteLabels(CloudClipboard clip, qint64 targetId, QString targetName, int index);
    void _pasteFolders(CloudClipboard clip, qint64 targetId, QString targetName, int index);
    void _afterPaste(const CloudClipboard &clip, qint64 targetId, const QString &targetName);
    void _removeMovedLabel(const QString &id);
    void _moveLabel(const CloudLabelItem &label, const LocalFolderEntry &target);
    void _moveFolder(const LocalFolderEntry &dragged, const LocalFolderEntry &target);

    CloudBrowserContext &_context;
    CloudBrowserListing &_listing;
    const CloudBrowserFolderNames &_names;
    CloudBrowserSelection &_selection;
    std::optional<CloudClipboard> _clipboard;
};
