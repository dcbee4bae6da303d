#pragma once

#include "model/label_json.h"
#include "services/service_result.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// One cloud folder; the top level has the id 0.
struct CloudFolderRow {
    qint64 id = 0;
    qint64 parentId = 0;
    QString name;
    qint64 version = 1;

    // Nothing when the row has no readable "id".
    static std::optional<CloudFolderRow> tryParse(const Json &row);
};

// A folder as the service stored it after a save or a copy.
struct CloudFolderSaveResult {
    qint64 id = 0;
    qint64 version = 1;
};

// What the folders of a place show of a save whose answer was lost: the folder it made or renamed, when there is
// one, and the ids of every folder listed there.
struct LostFolderSave {
    std::optional<CloudFolderRow> saved;
    QSet<qint64> listedIds;
};

// The folder operations of the label service, with its headers and answer rules.
class CloudFolderService {
public:
    template <typename T>
    using Done = std::function<void(const ServiceResult<T> &)>;

    // The folders inside a folder; "invalid response" when "data" is not a list or holds what is no object (a row
    // without an id is left out).
    static void list(qint64 parentId, QObject *context, Done<QList<CloudFolderRow>> done);
    // Creates a folder (no id) or changes the folder with the id (a new name or parent).
    static void save(const QString &name, qint64 parentId, const std::optional<qint64> &id,
                     const std::optional<qint64> &version, QObject *context, Done<CloudFolderSaveResult> done);
    // The folder that a save whose answer was lost may have made or renamed, from the folders of its parent: for a
    // rename (`id`) the folder itself, whatever its name now; for a create a folder named `name` that was not among
    // `listedBefore`, the folders of the place listed before the create was sent. An error when the folders could
    // not be listed.
    static void findSaved(const QString &name, qint64 parentId, const std::optional<qint64> &id,
                          const QSet<qint64> &listedBefore, QObject *context, Done<LostFolderSave> done);
    // Copies a folder with its content into another parent.
    static void copy(qint64 sourceId, qint64 targetParentId, QObject *context, Done<CloudFolderSaveResult> done);
    static void deleteFolder(qint64 id, qint64 version, QObject *context,
                             std::function<void(const ServiceFlag &)> done);
};
