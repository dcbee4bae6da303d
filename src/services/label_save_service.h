#pragma once

#include "model/label_json.h"
#include "services/label_file_format.h"
#include "services/recent_label_files.h"

#include <QList>
#include <QString>

#include <optional>

// The local label files: the label folder, reading, writing, renaming and deleting ".qbl" files and
// the recent local files. Label files are small and read whole on the UI thread.
class LabelSaveService {
public:
    // The folder "label" in $APPDATA, or in the application-support folder when APPDATA is not set.
    static QString getSaveDir();
    // getSaveDir(), created with its parents; nothing when it cannot be made.
    static std::optional<QString> ensureSaveDir();

    // The label file at `path`; nothing when there is none or it cannot be read as a label.
    static std::optional<OpenedLabelFile> openByPath(const QString &path);

    // Asks for a ".qbl" file with the open dialog and reads it; nothing when the dialog is cancelled
    // or the file cannot be read.
    static std::optional<OpenedLabelFile> open(const QString &dialogTitle);

    // Writes the map and its bookkeeping to `path` atomically; on failure the old file stays and
    // `error` tells why.
    static bool writeLabelFile(const QString &path, const Json &map, const LabelFileBookkeeping &bookkeeping,
                               QString *error);

    // Moves the file to the title's file in the label folder and gives the new path; the old path
    // when that is the same; nothing when the old file is missing, the move fails, or another file
    // already has the new name (it is never replaced).
    static std::optional<QString> renameFile(const QString &oldPath, const QString &newTitle);

    // Deletes the local file at `path` (a "cloud://" path names no local file); false when a file is
    // there and cannot be deleted.
    static bool deleteFile(const QString &path);

    // The label folder's files as recent-file entries, newest first, at most 50.
    static QList<RecentLabelFile> listLocalRecentFiles();
};
