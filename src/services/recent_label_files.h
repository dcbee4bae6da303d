#pragma once

#include "model/label_json.h"
#include "model/label_save_running.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One entry of the recent-files list: a local label file, or a cloud label ("cloud://" and its id).
struct RecentLabelFile {
    std::optional<QString> cloudId;
    std::optional<qint64> cloudVersion;
    std::optional<Json> data; // nothing when the file cannot be read; such files are still listed
    QString filePath;
    QDateTime modified;
    std::optional<qint64> sources;
    QString title;
    std::optional<UnconfirmedCloudSave> cloudUnconfirmed; // a local file's unknown cloud state
    bool cloudBehind = false; // a local file holds edits its cloud label lacks
    // Another local file stands for this file's cloud label in the list: deleting this file leaves the cloud label.
    bool cloudLabelElsewhere = false;

    bool operator==(const RecentLabelFile &) const = default;
};

inline constexpr int maxRecentLabelFiles = 50;

// The ".qbl" files directly in `folder` (the extension in any case), in name order. A file without
// a source code of its own but with a cloud id takes the code that `cloudSources` holds for that id.
QList<RecentLabelFile> listLocalLabelFiles(const QString &folder, const QHash<QString, qint64> &cloudSources = {});

// The local files with the source codes that `cloudSources` holds for the cloud ids of those without one.
QList<RecentLabelFile> withCloudSources(QList<RecentLabelFile> files, const QHash<QString, qint64> &cloudSources);

// The recent files as far as they are gathered.
struct RecentFilesUpdate {
    QList<RecentLabelFile> files;
    int cloudRead = 0;  // cloud labels read so far
    int cloudTotal = 0; // cloud labels to read; 0 until the service listed them
    bool finished = false;
    // What the user is told of cloud labels that could not be listed or read, in the user's language; nothing while
    // every one was read, or without a login.
    std::optional<QString> cloudFailure;
};

// One list: every local file, each a row of its own, then the cloud entries whose id no local file carries and that are
// not the label a local file's unanswered create made (its title and label); newest first, at most 50. One file
// stands for each cloud label (the last listed of those holding its newest local version and nothing the cloud
// lacks); the other files of that label are marked cloudLabelElsewhere, so that deleting one of them leaves the cloud
// label.
QList<RecentLabelFile> mergeRecentLabelFiles(const QList<RecentLabelFile> &local, const QList<RecentLabelFile> &cloud);

// Whether a recent entry's trimmed path is a cloud label's ("cloud://" in any case).
bool isCloudLabelPath(const QString &path);
// The cloud label a recent entry names: its trimmed cloud id, or, when that is missing or empty, the id
// in its "cloud://" path; empty when it names none.
QString recentEntryCloudId(const QString &path, const std::optional<QString> &cloudId);
