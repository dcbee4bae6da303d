#include "browser/cloud_browser_state.h"

CloudBrowserState::CloudBrowserState(CloudBrowserHooks hooks, QObject *parent)
    : QObject(parent), _context(std::move(hooks)), _listing(_context), _opener(_context),
      _folderNames(_context, _listing), _selection(_context, _listing, _opener, _folderNames),
      _clipboard(_context, _listing, _folderNames, _selection), _deletes(_context, _listing, _selection)
{
}

CloudBrowserState::~CloudBrowserState() = default;

void CloudBrowserState::labelMenuAction(const QString &value, const QList<CloudLabelItem> &targets)
{
    if (value == QLatin1String("open"))
        _opener.openLabels(targets);
    else if (value == QLatin1String("copy"))
        _clipboard.clipLabels(targets, ClipMode::copy);
    else if (value == QLatin1String("cut"))
        _clipboard.clipLabels(targets, ClipMode::cut);
    else if (value == QLatin1String("delete"))
        _deletes.deleteLabels(targets);
}

QStringList CloudBrowserState::folderMenuValues(const LocalFolderEntry &entry) const
{
    const bool one = _selection.folderMenuTargets(entry).size() == 1;
    QStringList values;
    if (one)
        values << QStringLiteral("open") << QStringLiteral("rename");
    values << QStringLiteral("copy") << QStringLiteral("cut");
    if (one && entry.isSaved() && _clipboard.held())
        values << QStringLiteral("pasteInto");
    values << QStringLiteral("delete");
    return values;
}

void CloudBrowserState::folderMenuAction(const LocalFolderEntry &entry, const QString &value)
{
    const QList<LocalFolderEntry> targets = _selection.folderMenuTargets(entry);
    if (value == QLatin1String("open")) {
        _listing.enterFolder(entry);
    } else if (value == QLatin1String("rename")) {
        _folderNames.startFolderEditing(entry.id);
    } else if (value == QLatin1String("delete")) {
        _deletes.deleteFolders(targets);
    } else if (value == QLatin1String("copy") || value == QLatin1String("cut")) {
        _clipboard.clipFolders(targets, value == QLatin1String("cut") ? ClipMode::cut : ClipMode::copy);
    } else if (value == QLatin1String("pasteInto")) {
        if (const std::optional<qint64> id = entry.numericId())
            _clipboard.pasteHere(*id, entry.name);
    }
}

QStringList CloudBrowserState::blankMenuValues() const
{
    QStringList values{QStringLiteral("newFolder")};
    if (_clipboard.held())
        values << QStringLiteral("paste");
    return values;
}

void CloudBrowserState::blankMenuAction(const QString &value)
{
    if (value == QLatin1String("newFolder"))
        _folderNames.addLocalFolder();
    else if (value == QLatin1String("paste"))
        _clipboard.pasteHere(_listing.currentFolderId(), _listing.currentFolderDisplayName());
}
