#include "browser/cloud_browser_state.h"

#include "browser/label_file_size_text.h"

namespace {

QString searchQuery(const QString &text)
{
    return text.trimmed().toLower();
}

} // namespace

QList<CloudLabelItem> CloudBrowserState::filteredLabels() const
{
    const QString query = searchQuery(_searchText);
    if (query.isEmpty())
        return _labels;
    QList<CloudLabelItem> shown;
    for (const CloudLabelItem &row : _labels) {
        const std::optional<std::optional<Json>> payload = cachedPayload(row.id);
        const QString size = payload && *payload ? labelFileSizeText(&**payload) : QString();
        for (const QString &text : {row.displayTitle(), size, row.updatedAt}) {
            if (text.toLower().contains(query)) {
                shown << row;
                break;
            }
        }
    }
    return shown;
}

QList<LocalFolderEntry> CloudBrowserState::filteredFolders() const
{
    const QString query = searchQuery(_searchText);
    QList<LocalFolderEntry> shown;
    for (const LocalFolderEntry &entry : _folders) {
        if (query.isEmpty() || entry.name.toLower().contains(query))
            shown << entry;
    }
    return shown;
}

QStringList CloudBrowserState::idsUnderBand(const QRectF &band, const QList<std::pair<QString, QRectF>> &tiles)
{
    QStringList ids;
    for (const auto &[id, tile] : tiles) {
        if (band.right() > tile.left() && band.left() < tile.right() && band.bottom() > tile.top()
            && band.top() < tile.bottom())
            ids << id;
    }
    return ids;
}

void CloudBrowserState::setFolderSelectionFromBand(const QStringList &ids)
{
    // The band reports every mouse move: the view redraws only when the selection changed.
    if (_selectedLabelIds.isEmpty() && _selectedFolderIds == ids)
        return;
    _selectedLabelIds.clear();
    _selectedFolderIds = ids;
    _selectionChanged();
}

void CloudBrowserState::setLabelSelectionFromBand(const QStringList &ids)
{
    if (_selectedFolderIds.isEmpty() && _selectedLabelIds == ids)
        return;
    _selectedFolderIds.clear();
    _selectedLabelIds = ids;
    _selectionChanged();
}

void CloudBrowserState::clearSelections()
{
    _selectedFolderIds.clear();
    _selectedLabelIds.clear();
    _selectionChanged();
}

void CloudBrowserState::clearLabelSelection()
{
    _selectedLabelIds.clear();
    _selectionChanged();
}

void CloudBrowserState::clearFolderSelection()
{
    _selectedFolderIds.clear();
    _selectionChanged();
}

QStringList CloudBrowserState::blankMenuValues() const
{
    QStringList values{QStringLiteral("newFolder")};
    if (_clipboard)
        values << QStringLiteral("paste");
    return values;
}

void CloudBrowserState::blankMenuAction(const QString &value)
{
    if (value == QLatin1String("newFolder"))
        addLocalFolder();
    else if (value == QLatin1String("paste"))
        pasteHere(currentFolderId(), currentFolderDisplayName());
}
