/*
 * Turns the folder operations into calls to the label service and its JSON answers into typed
 * results. Each operation builds a query or a body and hands it to the shared call helpers
 * together with the caller's context; a failed call reaches the caller as a failure before its
 * data is looked at. Saving and copying share one reader, since both answer with an id and a
 * version, while deleting needs no more than a flag. The search for a lost save sends no request
 * of its own kind but goes through the listing.
 */
#include "services/cloud_folder_service.h"

#include "model/map_readers.h"
#include "services/service_answer_readers.h"
#include "services/service_call.h"
#include "services/service_errors.h"

std::optional<CloudFolderRow> CloudFolderRow::tryParse(const Json &row)
{
    // The id is the one member without a fallback: a row holding just an id of 7 becomes folder 7
    // with parent 0, an empty name and version 1.
    const std::optional<qint64> id = readServiceInteger(row, "id");
    if (!id)
        return std::nullopt;
    CloudFolderRow folder;
    folder.id = *id;
    // The spelling is chosen by presence: once "parentId" is found, "parent_id" is not consulted,
    // and a value that does not read as an integer gives parent 0.
    const char *parentKey = findMapValue(row, "parentId") ? "parentId" : "parent_id";
    folder.parentId = readServiceInteger(row, parentKey).value_or(0);
    folder.name = readServiceText(row, "name").value_or(QString());
    folder.version = readServiceInteger(row, "version").value_or(1);
    return folder;
}

// Reads the folder that a save or a copy answers with.
static ServiceResult<CloudFolderSaveResult> readSavedFolder(const ServiceResult<Json> &envelope)
{
    using Result = ServiceResult<CloudFolderSaveResult>;
    if (!envelope.succeeded())
        return Result::failureOf(envelope);
    // A success whose data is no folder says nothing of it: its "msg" ("ok") is no reason to show.
    const Json *data = findMapValue(*envelope.value, "data");
    if (!data || !data->is_object())
        return Result::failure(ServiceError::noData);
    // Unlike the version, which falls back to 1, a missing id is a failure: without it the caller
    // could not address the folder in a later change or deletion.
    const std::optional<qint64> id = readServiceInteger(*data, "id");
    if (!id)
        return Result::failure(ServiceError::noIdInData);
    return Result::success({*id, readServiceInteger(*data, "version").value_or(1)});
}

void CloudFolderService::list(qint64 parentId, QObject *context, Done<QList<CloudFolderRow>> done)
{
    ServiceCall call;
    call.path = QStringLiteral("/app/flutter/folder/list");
    call.query = {{QStringLiteral("parentId"), QString::number(parentId)}};
    callLabelService(call, context, [done = std::move(done)](const ServiceResult<Json> &envelope) {
        if (!envelope.succeeded())
            return done(ServiceResult<QList<CloudFolderRow>>::failureOf(envelope));
        using Result = ServiceResult<QList<CloudFolderRow>>;
        // Anything but a list of folder objects says nothing of the folders: never an empty folder in its place.
        const Json *data = findMapValue(*envelope.value, "data");
        if (!data || !data->is_array())
            return done(Result::failure(ServiceError::invalidResponse));
        QList<CloudFolderRow> folders;
        // One entry that is no object refuses the whole answer, even after good rows, while an
        // object without an id is merely skipped. So an id 1 row followed by a nameless, id-less
        // object gives one folder, but followed by the number 5 gives a failure.
        for (const Json &row : *data) {
            if (!row.is_object())
                return done(Result::failure(ServiceError::invalidResponse));
            if (const std::optional<CloudFolderRow> folder = CloudFolderRow::tryParse(row))
                folders << *folder;
        }
        done(Result::success(folders));
    });
}

void CloudFolderService::save(const QString &name, qint64 parentId, const std::optional<qint64> &id,
                              const std::optional<qint64> &version, QObject *context, Done<CloudFolderSaveResult> done)
{
    Json body = Json::object();
    body["parentId"] = parentId;
    body["name"] = toStdString(name);
    body["sortOrder"] = 0;
    // Absent values are left out of the body rather than sent as null; a body without "id" is what
    // asks for a new folder.
    if (id)
        body["id"] = *id;
    if (version)
        body["version"] = *version;
    callLabelService(
        labelServicePost(QStringLiteral("/app/flutter/folder/save"), std::move(body)), context,
        [done = std::move(done)](const ServiceResult<Json> &envelope) { done(readSavedFolder(envelope)); });
}

void CloudFolderService::findSaved(const QString &name, qint64 parentId, const std::optional<qint64> &id,
                                   const QSet<qint64> &listedBefore, QObject *context, Done<LostFolderSave> done)
{
    list(parentId, context, [name, id, listedBefore, done](const ServiceResult<QList<CloudFolderRow>> &listed) {
        if (!listed.succeeded())
            return done(ServiceResult<LostFolderSave>::failureOf(listed));
        LostFolderSave found;
        for (const CloudFolderRow &row : *listed.value) {
            found.listedIds.insert(row.id);
            // A folder of the name that was not there before the create was sent is the one it made.
            const bool matches = id ? row.id == *id : row.name == name && !listedBefore.contains(row.id);
            // The first match is kept, yet the loop goes on so that listedIds covers every row.
            // For a create of "A" with 1 listed before, the rows 1 "A" and 4 "A" give folder 4 as
            // saved and both ids as listed.
            if (matches && !found.saved)
                found.saved = row;
        }
        // Finding no match is still a success with `saved` empty, which lets the caller tell a
        // save that left no trace from a listing that failed.
        done(ServiceResult<LostFolderSave>::success(found));
    });
}

void CloudFolderService::copy(qint64 sourceId, qint64 targetParentId, QObject *context,
                              Done<CloudFolderSaveResult> done)
{
    Json body = Json::object();
    body["sourceId"] = sourceId;
    body["targetParentId"] = targetParentId;
    callLabelService(
        labelServicePost(QStringLiteral("/app/flutter/folder/copy"), std::move(body)), context,
        [done = std::move(done)](const ServiceResult<Json> &envelope) { done(readSavedFolder(envelope)); });
}

void CloudFolderService::deleteFolder(qint64 id, qint64 version, QObject *context,
                                      std::function<void(const ServiceFlag &)> done)
{
    Json body = Json::object();
    body["id"] = id;
    body["version"] = version;
    // No data is read from the answer, so the caller's callback is handed on directly instead of
    // being wrapped as in the other operations.
    callLabelServiceForFlag(labelServicePost(QStringLiteral("/app/flutter/folder/delete"), std::move(body)), context,
                            std::move(done));
}
