#pragma once

#include "model/label_json.h"
#include "services/label_file_format.h"
#include "services/label_save_outcome.h"
#include "services/recent_label_files.h"
#include "services/service_result.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The label files: the label folder, reading, writing, renaming and deleting ".qbl" files, the
// combined save (the file, the pictures, the cloud, the file again) and the recent files of the folder
// and the cloud. Label files are small (at most labelTextMaxBytes) and read whole on the UI thread.
class LabelSaveService {
public:
    // The folder "label" in $APPDATA, or in the application-support folder when APPDATA is not set.
    static QString getSaveDir();
    // getSaveDir(), created with its parents; nothing when it cannot be made.
    static std::optional<QString> ensureSaveDir();

    // The label file at `path` read by readLabelFileAt; nothing when there is none or it cannot be read as a
    // label, and then `failure` (when given) gets the message that names the file and what is wrong with it.
    static std::optional<OpenedLabelFile> openByPath(const QString &path, QString *failure = nullptr);

    // Writes the map and its bookkeeping to `path` atomically; on failure the old file stays and
    // `error` tells why.
    static bool writeLabelFile(const QString &path, const Json &map, const LabelFileBookkeeping &bookkeeping,
                               QString *error);

    // Where a label saved under its title goes in `folder`: the title's ".qbl" file when there is none of that name
    // (compared ignoring case) and no save in flight holds it; else the first such free "Title (n).qbl". A file that
    // holds exactly the version `ownCloudVersion` of the cloud label `ownCloudId` (when not empty), without edits the
    // cloud lacks, counts as free unless it is one of `otherTabFiles`: the label's edits of that version replace
    // nothing that is not in the cloud. Any other file is never replaced. Nothing when no name is free.
    static std::optional<QString> labelFileTarget(const QString &folder, const QString &title,
                                                  const std::optional<QString> &ownCloudId,
                                                  std::optional<qint64> ownCloudVersion = {},
                                                  const QStringList &otherTabFiles = {});

    // The file the combined save of `request` writes: its own local path, unless another tab or a save in flight holds
    // that file, else labelFileTarget in the label folder; nothing when the folder cannot be made or no name is free,
    // and then `whyNot` (when given) says which, in the user's language.
    static std::optional<QString> saveTarget(const LabelSaveRequest &request, QString *whyNot = nullptr);

    // The combined save (runLabelSave): the file with the edit first, then the pictures, the cloud and the file again,
    // all with `_sources` 1. A failed cloud save leaves the file holding the label; a refusal because the linked label
    // is gone writes it kept on this computer only; a label kept on this computer only is written to its file alone.
    static void save(const LabelSaveRequest &request, QObject *context, LabelSaveDone done);

    // Moves the file to the title's file in the label folder and gives the new path; the old path
    // when that is the same; nothing when the old file is missing, the move fails, or another file
    // already has the new name (it is never replaced) or a save in flight holds it.
    static std::optional<QString> renameFile(const QString &oldPath, const QString &newTitle);

    // Deletes the local file at `path` (a "cloud://" path names no local file); false when a file is
    // there and cannot be deleted.
    static bool deleteFile(const QString &path);
    // Deletes the local file, then the cloud label when `cloudId` is not empty; false when either
    // fails (a local file deleted before a failed cloud delete stays deleted).
    static void deleteFile(const QString &path, const std::optional<QString> &cloudId, QObject *context,
                           std::function<void(bool)> done);

    // The label folder's files as recent-file entries, newest first, at most 50.
    static QList<RecentLabelFile> listLocalRecentFiles();
    // The label folder's files merged with the first page of cloud labels, newest first, at most 50. `update` hears
    // the local files at once, then the list again as each cloud label arrives, the last time finished. While the
    // cloud is read, the cloud entries of `earlier` (a list shown before) stand in for those not read yet. The cloud
    // is asked once a stored login being restored is there. Cloud data that cannot be read drops only its row, or
    // the whole cloud part; local files are always listed.
    static void listRecentFiles(QObject *context, std::function<void(const RecentFilesUpdate &)> update,
                                const QList<RecentLabelFile> &earlier = {});
};

// The message of a label file that cannot be opened: its name and the translated reason of the given key
// (a file that is no label without one).
QString labelOpenFailureText(const QString &path, const QString &reasonKey);
