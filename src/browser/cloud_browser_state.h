#pragma once

#include "browser/cloud_browser_clipboard.h"
#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_deletes.h"
#include "browser/cloud_browser_folder_names.h"
#include "browser/cloud_browser_listing.h"
#include "browser/cloud_browser_opener.h"
#include "browser/cloud_browser_selection.h"

#include <QObject>
#include <QStringList>

// The whole state of the cloud label browser, without any widget: its parts, and the menus' choices routed to
// them. The view draws it and reports the user's input to the part concerned. Answers that arrive after the
// state is gone are dropped, since every request is made in the context of a part.
//
// Each part has one concern and owns its state. A part's files include only the parts listed before it; a
// part hears of an earlier part's changes through that part's signals, never by being called from it:
//   CloudBrowserContext      the screen's hooks, the login check, failure texts, the "changed" signal
//   CloudBrowserListing      paging and loading, the path, sort, filter and search, the payload cache
//   CloudBrowserOpener       labels opened in tabs
//   CloudBrowserFolderNames  new folders and the editing of names
//   CloudBrowserSelection    taps, Shift taps and the band; what a menu acts on
//   CloudBrowserClipboard    copy, cut and paste; drag and drop moves
//   CloudBrowserDeletes      deletes of labels and folders
class CloudBrowserState : public QObject {
    Q_OBJECT
public:
    explicit CloudBrowserState(CloudBrowserHooks hooks, QObject *parent = nullptr);
    ~CloudBrowserState() override;

    void start() { _listing.start(); }

    CloudBrowserListing &listing() { return _listing; }
    CloudBrowserFolderNames &folderNames() { return _folderNames; }
    CloudBrowserSelection &selection() { return _selection; }
    CloudBrowserClipboard &clipboard() { return _clipboard; }
    CloudBrowserDeletes &deletes() { return _deletes; }

    // What the page and its window read most, without naming the part.
    bool loading() const { return _listing.loading(); }
    bool loadedOnce() const { return _listing.loadedOnce(); }
    const QList<CloudLabelItem> &labels() const { return _listing.labels(); }
    const QList<LocalFolderEntry> &folders() const { return _listing.folders(); }
    const QList<CloudPathSeg> &path() const { return _listing.path(); }
    void navigateTo(QList<CloudPathSeg> path) { _listing.navigateTo(std::move(path)); }
    const QStringList &selectedLabelIds() const { return _selection.selectedLabelIds(); }
    const QStringList &selectedFolderIds() const { return _selection.selectedFolderIds(); }

    // --- the menus
    // "open", "copy", "cut" or "delete" on the given labels.
    void labelMenuAction(const QString &value, const QList<CloudLabelItem> &targets);
    // The values of the folder menu for a folder, in their order.
    QStringList folderMenuValues(const LocalFolderEntry &entry) const;
    void folderMenuAction(const LocalFolderEntry &entry, const QString &value);
    QStringList blankMenuValues() const;
    void blankMenuAction(const QString &value);

private:
    CloudBrowserContext _context;
    CloudBrowserListing _listing;
    CloudBrowserOpener _opener;
    CloudBrowserFolderNames _folderNames;
    CloudBrowserSelection _selection;
    CloudBrowserClipboard _clipboard;
    CloudBrowserDeletes _deletes;
};
