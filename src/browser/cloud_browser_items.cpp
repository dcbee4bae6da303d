/*
 * Turns a listed cloud folder into an editable strip entry and tells whether a given label or
 * folder is cut.
 */
#include "browser/cloud_browser_items.h"

LocalFolderEntry LocalFolderEntry::fromRow(const CloudFolderRow &row)
{
    // The name goes in twice, so savedName survives edits of name.
    return {QString::number(row.id), row.name, row.name, row.version, row.parentId};
}

std::optional<qint64> LocalFolderEntry::numericId() const
{
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool CloudClipboard::cutsLabel(const QString &id) const
{
    return mode == ClipMode::cut
           && std::any_of(labels.begin(), labels.end(), [&](const CloudLabelItem &item) { return item.id == id; });
}

bool CloudClipboard::cutsFolder(const QString &id) const
{
    // Clipboard ids are numbers, strip ids text: 42 matches "42".
    return mode == ClipMode::cut && std::any_of(folders.begin(), folders.end(), [&](const FolderClipItem &item) {
               return QString::number(item.id) == id;
           });
}
