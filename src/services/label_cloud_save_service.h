#pragma once

#include "model/label_json.h"
#include "model/label_save_running.h"
#include "services/cloud_label_list.h"
#include "services/service_call.h"
#include "services/service_result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct LabelCloudSaveResult {
    QString id;
    qint64 version = 1;
};

// What a page of the label list asks for, besides its size.
struct LabelCloudListQuery {
    int pageNum = 1;
    QueryParameters sortQuery;              // sent as they are, in this order
    std::optional<QString> filterSizePairs; // sent when not empty
    std::optional<qint64> folderId;
    bool skipUnreadableRows = false; // leave such rows out instead of failing the page
};

// What the service holds of a save whose answer never came.
struct UnconfirmedLookup {
    // The label holding what was sent, with the version the service gave it; nothing when it holds none.
    std::optional<CloudLabelItem> saved;
    // An update's label is no longer on the service: it was deleted since.
    bool labelDeleted = false;
};

// The label operations of the label service. Every operation sends one request with the label
// service's headers and answer rules and answers on the context's thread; nothing is thrown.
class LabelCloudSaveService {
public:
    template <typename T>
    using Done = std::function<void(const ServiceResult<T> &)>;

    // Creates a label (no or an empty id) or updates the label with the id.
    static void save(const Json &labelData, const QString &title, const std::optional<QString> &id,
                     const std::optional<qint64> &version, QObject *context, Done<LabelCloudSaveResult> done);
    // The label object ("payload", "title", "version", ...).
    static void getInfo(const QString &id, QObject *context, Done<Json> done);
    static void list(int pageSize, const LabelCloudListQuery &query, QObject *context, Done<LabelCloudListResult> done);
    static void deleteLabel(const QString &id, QObject *context, std::function<void(const ServiceFlag &)> done);
    // The id of the new label.
    static void copy(const QString &sourceId, qint64 folderId, QObject *context, Done<QString> done);
    // The label's new version.
    static void move(qint64 folderId, const QString &id, qint64 version, QObject *context, Done<qint64> done);
    // The label that an unanswered save made, when the service holds it: for a create a label of the top folder,
    // where new labels go, with the title and the payload that were sent; for an update the label itself when its
    // payload is the one sent, with the version the service gave it. An update's label that the service says it no
    // longer holds (not found), and that its whole list of labels no longer holds, was deleted. An error when it could
    // not be asked.
    static void findUnconfirmed(const UnconfirmedCloudSave &sent, QObject *context, Done<UnconfirmedLookup> done);
    // Whether the label is gone from the service (deleted elsewhere): the service says it holds no such label (the
    // code 404) and its whole list of labels, read to its end, no longer holds it. False while it holds it, when it
    // could not be asked, and on any answer that cannot be read.
    static void isLabelGone(const QString &id, QObject *context, std::function<void(bool gone)> done);

    // A copy of the value when it is a JSON object (a label data map), else nothing.
    static std::optional<Json> coercePayloadMap(const Json &value);
    // The label data map under "payload" of a label object from getInfo; nothing when the object is no
    // JSON object, has no payload, or its payload is no JSON object.
    static std::optional<Json> payloadOf(const Json &label);
};
