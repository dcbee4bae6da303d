#include "browser/cloud_browser_selection.h"

#include "platform/timer_scheduler.h"

#include <QSet>

CloudBrowserSelection::CloudBrowserSelection(CloudBrowserContext &context, CloudBrowserListing &listing,
                                             CloudBrowserOpener &opener, const CloudBrowserFolderNames &names,
                                             QObject *parent)
    : QObject(parent), _context(context), _listing(listing), _opener(opener), _names(names)
{
    // A band or a tap belongs to the folder it was made in.
    connect(&_listing, &CloudBrowserListing::navigated, this, [this] {
        _selectedFolderIds.clear();
        _selectedLabelIds.clear();
        _lastFolderTapAt.reset();
        _lastFolderTapId.clear();
        _lastLabelTapAt.reset();
        _lastLabelTapId.clear();
    });
    connect(&_listing, &CloudBrowserListing::labelsListed, this, [this] { _pruneLabelSelection(); });
    connect(&_listing, &CloudBrowserListing::foldersListed, this, [this] {
        _selectedFolderIds.removeIf([this](const QString &id) { return !_listing.folder(id); });
        _pruneLabelSelection();
    });
    connect(&_listing, &CloudBrowserListing::folderRemoved, this,
            [this](const QString &id) { _selectedFolderIds.removeAll(id); });
}

void CloudBrowserSelection::_pruneLabelSelection()
{
    QSet<QString> listed;
    for (const CloudLabelItem &row : _listing.labels())
        listed.insert(row.id);
    _selectedLabelIds.removeIf([&](const QString &id) { return !listed.contains(id); });
}

bool CloudBrowserSelection::_secondQuickTap(std::optional<qint64> &lastAt, QString &lastId, const QString &id)
{
    const qint64 now = programTimers().nowMs();
    if (lastAt && lastId == id && now - *lastAt < doubleClickMs) {
        lastAt.reset();
        lastId.clear();
        return true;
    }
    lastAt = now;
    lastId = id;
    return false;
}

void CloudBrowserSelection::_selectByTap(QStringList &selection, const QString &id, bool shiftHeld)
{
    if (!shiftHeld)
        selection = {id};
    else if (!selection.removeOne(id))
        selection.append(id);
}

void CloudBrowserSelection::labelPrimaryTap(const CloudLabelItem &item, bool shiftHeld)
{
    if (_secondQuickTap(_lastLabelTapAt, _lastLabelTapId, item.id))
        return _opener.openLabel(item);
    _selectedFolderIds.clear();
    _selectByTap(_selectedLabelIds, item.id, shiftHeld);
    _context.selectionChanged();
}

void CloudBrowserSelection::folderPrimaryTap(const LocalFolderEntry &entry, bool shiftHeld)
{
    if (_names.editingFolderId() == entry.id)
        return;
    if (_secondQuickTap(_lastFolderTapAt, _lastFolderTapId, entry.id))
        return _listing.enterFolder(entry);
    _selectedLabelIds.clear();
    _selectByTap(_selectedFolderIds, entry.id, shiftHeld);
    _context.selectionChanged();
}

QList<CloudLabelItem> CloudBrowserSelection::labelMenuTargets(const CloudLabelItem &item) const
{
    return _menuTargets(_selectedLabelIds, item, _listing.filteredLabels());
}

QList<LocalFolderEntry> CloudBrowserSelection::folderMenuTargets(const LocalFolderEntry &entry) const
{
    return _menuTargets(_selectedFolderIds, entry, _listing.filteredFolders());
}

QStringList CloudBrowserSelection::idsUnderBand(const QRectF &band, const QList<std::pair<QString, QRectF>> &tiles)
{
    QStringList ids;
    for (const auto &[id, tile] : tiles) {
        if (band.right() > tile.left() && band.left() < tile.right() && band.bottom() > tile.top()
            && band.top() < tile.bottom())
            ids << id;
    }
    return ids;
}

void CloudBrowserSelection::setFolderSelectionFromBand(const QStringList &ids)
{
    // The band reports every mouse move: the view redraws only when the selection changed.
    if (_selectedLabelIds.isEmpty() && _selectedFolderIds == ids)
        return;
    _selectedLabelIds.clear();
    _selectedFolderIds = ids;
    _context.selectionChanged();
}

void CloudBrowserSelection::setLabelSelectionFromBand(const QStringList &ids)
{
    if (_selectedFolderIds.isEmpty() && _selectedLabelIds == ids)
        return;
    _selectedFolderIds.clear();
    _selectedLabelIds = ids;
    _context.selectionChanged();
}

void CloudBrowserSelection::clearSelections()
{
    _selectedFolderIds.clear();
    _selectedLabelIds.clear();
    _context.selectionChanged();
}

void CloudBrowserSelection::clearLabelSelection()
{
    _selectedLabelIds.clear();
    _context.selectionChanged();
}

void CloudBrowserSelection::clearFolderSelection()
{
    _selectedFolderIds.clear();
    _context.selectionChanged();
}
