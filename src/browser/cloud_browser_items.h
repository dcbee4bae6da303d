#pragma once

#include "services/cloud_folder_service.h"
#include "services/cloud_label_list.h"

#include <QList>
#include <QString>

#include <optional>

// One folder of the current folder path: its cloud id and its name when it was entered.
struct CloudPathSeg {
    qint64 id = 0;
    QString name;
    bool operator==(const CloudPathSeg &) const = default;
};

// A folder of the folder strip: saved (a decimal id) or only in the page until its name is committed
// ("local-" and a UUID).
struct LocalFolderEntry {
    QString id;
    QString name;      // shown, and edited
    QString savedName; // what a refused edit returns to
    std::optional<qint64> version;
    qint64 parentId = 0;

    static LocalFolderEntry fromRow(const CloudFolderRow &row);
    bool isLocal() const { return id.startsWith(QLatin1String("local-")); }
    // The cloud id of a saved folder.
    std::optional<qint64> numericId() const;
    bool isSaved() const { return !isLocal() && numericId().has_value(); }
};

enum class ClipMode { copy, cut };

// A saved folder as it was when it was copied or cut.
struct FolderClipItem {
    qint64 id = 0;
    QString name;
    qint64 version = 1;
    qint64 parentId = 0;
};

// The browser's own clipboard: labels or folders, never both.
struct CloudClipboard {
    ClipMode mode = ClipMode::copy;
    qint64 sourceFolderId = 0;
    QList<CloudLabelItem> labels;
    QList<FolderClipItem> folders;

    bool holdsLabels() const { return !labels.isEmpty(); }
    bool holdsFolders() const { return !folders.isEmpty(); }
    bool cutsLabel(const QString &id) const;
    bool cutsFolder(const QString &id) const;
};
