/*
 * Keeps labels and folders in memory and serves them over HTTP as the label cloud would, so that
 * client code can save, list, open and move things against it. Every request goes through the rule
 * set in the constructor to _answer(), which picks the branch by path and leaves the folder paths
 * to _folderAnswer(). Changes are guarded by version numbers: a change that names a version other
 * than the held one is refused and alters nothing. Labels and folders draw their ids from one
 * shared counter.
 */
#include "support/label_cloud_stand_in.h"

const QString LabelCloudStandIn::savePath = QStringLiteral("/app/flutter/label/save");
const QString LabelCloudStandIn::listPath = QStringLiteral("/app/flutter/label/list");
// Also the beginning of savePath and listPath, so _answer() has to test those two first.
const QString LabelCloudStandIn::detailPrefix = QStringLiteral("/app/flutter/label/");
const QString LabelCloudStandIn::folderListPath = QStringLiteral("/app/flutter/folder/list");
const QString LabelCloudStandIn::folderSavePath = QStringLiteral("/app/flutter/folder/save");

namespace {

// The service's usual success form: code 200 inside the body as well as the HTTP status 200, with
// the result under "data".
ScriptedAnswer envelope(Json data)
{
    const Json answer{{"code", 200}, {"msg", "ok"}, {"data", std::move(data)}};
    return ScriptedAnswer::json(QByteArray::fromStdString(answer.dump()));
}

// The refusal of a change sent with another version than the one held.
ScriptedAnswer versionConflict(const Json &body, qint64 held)
{
    // The sent version is printed as JSON, so one sent as the string "3" shows its quotes and can
    // be told from the number 3.
    const QString msg = QStringLiteral("version conflict: you hold %1, the service holds %2")
                            .arg(QString::fromStdString(body.value("version", Json()).dump()))
                            .arg(held);
    const Json answer{{"code", 409}, {"msg", toStdString(msg)}};
    return ScriptedAnswer::json(QByteArray::fromStdString(answer.dump()), 409);
}

// A body without a version passes, so such a change overwrites whatever is held. With 3 held,
// sending 2 is a conflict and sending 3 is not.
bool sentOtherVersion(const Json &body, qint64 held)
{
    return body.contains("version") && body["version"] != held;
}

} // namespace

LabelCloudStandIn::LabelCloudStandIn()
{
    services.server.answerWith([this](const RecordedRequest &request) {
        ScriptedAnswer answer = _answer(request);
        // `adjust` runs after the request has taken effect: a save whose answer it turns into an
        // error is stored all the same. It is looked up at each request, so a test can set or
        // clear it at any time.
        if (adjust)
            adjust(request, answer);
        return answer;
    });
}

QString LabelCloudStandIn::add(const QString &title, const Json &payload)
{
    // The counter goes up first, so the first id is lab-1. A folder created next gets the number
    // 2, as both use the same counter. The label starts at version 1 in folder 0.
    const QString id = QStringLiteral("lab-%1").arg(++_nextId);
    labels.append({id, title, 1, 0, payload});
    return id;
}

ScriptedAnswer LabelCloudStandIn::_answer(const RecordedRequest &request)
{
    const QString path = QString::fromUtf8(request.rawPath);
    if (path == savePath) {
        const Json body = Json::parse(request.body.toStdString(), nullptr, false);
        // A missing id reads as empty, which stands for a new label.
        const QString id = toQString(body.value("id", std::string()));
        const QString title = toQString(body.value("title", std::string()));
        for (Label &label : labels) {
            if (label.id == id) {
                if (sentOtherVersion(body, label.version))
                    return versionConflict(body, label.version);
                // The right side is built before the assignment, so version + 1 uses the old
                // version: 1 becomes 2. Title and payload are replaced whole, while the folder
                // stays, since this branch does not read one from the body.
                label = {id, title, label.version + 1, label.folderId, body["payload"]};
                return envelope({{"id", toStdString(id)}, {"version", label.version}});
            }
        }
        // An unknown id is refused, not created. The refusal is in the body's code only; the HTTP
        // status is 200, so a client has to read the body to notice.
        if (!id.isEmpty())
            return ScriptedAnswer::json(R"({"code":404,"msg":"label not found"})");
        const QString created = add(title, body["payload"]);
        return envelope({{"id", toStdString(created)}, {"version", 1}});
    }
    if (path == listPath) {
        const qint64 folderId = request.queryValue(QStringLiteral("folderId")).toLongLong();
        // A missing or unreadable number reads as 0 and is raised to 1, so a request without
        // pageSize gets one row.
        const int pageNum = std::max(1, request.queryValue(QStringLiteral("pageNum")).toInt());
        const int pageSize = std::max(1, request.queryValue(QStringLiteral("pageSize")).toInt());
        // Without a folder the list holds every label, as the recent files ask for it.
        QList<Label> listed;
        for (const Label &label : std::as_const(labels)) {
            if (!request.hasQueryItem(QStringLiteral("folderId")) || label.folderId == folderId)
                listed << label;
        }
        // Made an array explicitly, so that an empty page is written as [] and not as null.
        Json rows = Json::array();
        // Page 2 of size 20 skips 20 labels and takes up to 20; a page past the end is empty.
        for (const Label &label : listed.mid((pageNum - 1) * pageSize, pageSize))
            rows.push_back({{"id", toStdString(label.id)},
                            {"title", toStdString(label.title)},
                            {"version", label.version},
                            {"updatedAt", "2026-01-02T10:00:00"}});
        // The total counts all labels that match, not just this page. Rows and total stand beside
        // the code, not under "data", so envelope() does not fit here.
        const Json answer{{"code", 200}, {"total", listed.size()}, {"rows", rows}};
        return ScriptedAnswer::json(QByteArray::fromStdString(answer.dump()));
    }
    if (path.startsWith(detailPrefix)) {
        const QString id = path.mid(detailPrefix.size());
        for (const Label &label : std::as_const(labels)) {
            if (label.id == id)
                return envelope({{"id", toStdString(id)},
                                 {"title", toStdString(label.title)},
                                 {"version", label.version},
                                 {"payload", label.payload}});
        }
        return ScriptedAnswer::json(R"({"code":404,"msg":"label not found"})");
    }
    if (path == folderListPath || path == folderSavePath)
        return _folderAnswer(request);
    // An unknown path is a 404 in the HTTP status too, unlike a label that is not found.
    return ScriptedAnswer::json(R"({"code":404})", 404);
}

ScriptedAnswer LabelCloudStandIn::_folderAnswer(const RecordedRequest &request)
{
    if (QString::fromUtf8(request.rawPath) == folderListPath) {
        // A missing parentId reads as 0, the same parent that a new folder gets when its body
        // names none.
        const qint64 parentId = request.queryValue(QStringLiteral("parentId")).toLongLong();
        Json rows = Json::array();
        for (const Folder &folder : std::as_const(folders)) {
            if (folder.parentId == parentId)
                rows.push_back({{"id", folder.id},
                                {"parentId", folder.parentId},
                                {"name", toStdString(folder.name)},
                                {"version", folder.version}});
        }
        return envelope(rows);
    }
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    const QString name = toQString(body.value("name", std::string()));
    // The presence of an id, not its value, makes this a change to an existing folder; without one
    // a folder is created.
    if (body.contains("id")) {
        for (Folder &folder : folders) {
            if (body["id"] == folder.id) {
                if (sentOtherVersion(body, folder.version))
                    return versionConflict(body, folder.version);
                folder.name = name;
                // A change without a parentId leaves the folder where it is, so a rename does not
                // move it. The name is replaced in any case.
                folder.parentId = body.value("parentId", folder.parentId);
                ++folder.version;
                return envelope({{"id", folder.id}, {"version", folder.version}});
            }
        }
        // Again an HTTP status of 200, with the failure only in the body's code.
        return ScriptedAnswer::json(R"({"code":500,"msg":"no such folder"})");
    }
    folders.append({++_nextId, body.value("parentId", qint64(0)), name, 1});
    return envelope({{"id", folders.last().id}, {"version", 1}});
}
