/*
 * Imitates the label cloud service in memory, answering over a local HTTP server. Each request
 * goes first to the test's `override` and then through the routes in order, which read the
 * `labels` and `folders` a test has filled in. Deleting and moving change the labels, while
 * copying and saving only return ids. RecordedHooks stands in for the user interface, noting what
 * the browser shows and answering its questions at once.
 */
#include "helper_cloud_service.h"

#include "services/helper_token_doubles.h"
#include "support/main_window.h"

#include "model/label_json.h"
#include "services/cloud_auth_storage.h"

const QString FakeCloudService::listPath = QStringLiteral("/app/flutter/label/list");
const QString FakeCloudService::detailPrefix = QStringLiteral("/app/flutter/label/");
const QString FakeCloudService::folderListPath = QStringLiteral("/app/flutter/folder/list");

// The argument is JSON text placed as it is: "[]" gives a "data" member holding an empty array,
// and an empty argument leaves the member out.
ScriptedAnswer serviceOk(const QByteArray &dataMember)
{
    return ScriptedAnswer::json(dataMember.isEmpty() ? QByteArray(R"({"code":200,"msg":"ok"})")
                                                     : R"({"code":200,"msg":"ok","data":)" + dataMember + "}");
}

FakeCloudService::FakeCloudService() : _server(std::make_unique<TestHttpServer>())
{
    qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
    // The handler keeps `this`, so the object must stay at its address. loggedIn() hands it out by
    // pointer for that reason too.
    _server->answerWith([this](const RecordedRequest &request) { return _answer(request); });
}

std::unique_ptr<FakeCloudService> FakeCloudService::loggedIn()
{
    resetTabs();
    // prepareCloudTests() has to run earlier, since it sets the protector for the stored token.
    CloudAuthStorage::persist(QStringLiteral("tok"));
    return std::make_unique<FakeCloudService>();
}

void prepareCloudTests()
{
    loadEnglishTranslations();
    CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
}

QList<RecordedRequest> FakeCloudService::requestsTo(const QString &path) const
{
    return _server->requestsTo(path);
}

ScriptedAnswer FakeCloudService::_answer(const RecordedRequest &request)
{
    ScriptedAnswer answer;
    // An override that returns false lets the normal routes answer, and whatever it wrote into
    // `answer` is dropped.
    if (override && override(request, answer))
        return answer;
    const QString path = QString::fromUtf8(request.rawPath);
    // An empty body becomes an empty object, not null, because value() works only on objects and
    // can then return its defaults.
    const Json body = request.body.isEmpty() ? Json::object() : Json::parse(request.body.toStdString(), nullptr, false);
    if (path == listPath) {
        // A missing folderId reads as 0, the folder that labels without a folder are in.
        const qint64 folderId = request.queryValue(QStringLiteral("folderId")).toLongLong();
        const int pageNum = request.queryValue(QStringLiteral("pageNum")).toInt();
        const int pageSize = request.queryValue(QStringLiteral("pageSize")).toInt();
        QList<Label> inFolder;
        for (const Label &label : labels) {
            if (label.folderId == folderId)
                inFolder << label;
        }
        Json rows = Json::array();
        // Pages count from 1: page 2 with a size of 20 takes the rows from index 20 on. A page
        // past the end is empty.
        for (const Label &label : inFolder.mid((pageNum - 1) * pageSize, pageSize))
            rows.push_back({{"id", label.id.toStdString()},
                            {"title", label.title.toStdString()},
                            {"version", 1},
                            {"updatedAt", "2026-12-01 10:00:00"}});
        // The total counts the whole folder, not the page, so the browser can tell whether more
        // rows follow.
        Json envelope = {{"code", 200}, {"total", inFolder.size()}, {"rows", rows}};
        return ScriptedAnswer::json(QByteArray::fromStdString(envelope.dump()));
    }
    if (path == folderListPath) {
        const qint64 parentId = request.queryValue(QStringLiteral("parentId")).toLongLong();
        Json rows = Json::array();
        // Only direct children are returned, so each level of the tree takes a request of its own.
        for (const Folder &folder : folders) {
            if (folder.parentId == parentId)
                rows.push_back({{"id", folder.id},
                                {"parentId", folder.parentId},
                                {"name", folder.name.toStdString()},
                                {"version", 1}});
        }
        return serviceOk(QByteArray::fromStdString(rows.dump()));
    }
    if (path == QLatin1String("/app/flutter/label/delete")) {
        // An unknown id removes nothing and still gets a success answer.
        labels.removeIf([&](const Label &label) { return label.id.toStdString() == body.value("id", std::string()); });
        return serviceOk();
    }
    if (path == QLatin1String("/app/flutter/label/move")) {
        for (Label &label : labels) {
            if (label.id.toStdString() == body.value("id", std::string()))
                label.folderId = body.value("folderId", qint64(0));
        }
        return serviceOk(R"({"version":2})");
    }
    // The copy gets a new id such as "c1" but is not added to `labels`, so a later list does not
    // show it. Folders draw on the same counter.
    if (path == QLatin1String("/app/flutter/label/copy"))
        return serviceOk(R"({"id":"c)" + QByteArray::number(++_nextId) + R"("})");
    if (path == QLatin1String("/app/flutter/folder/save") || path == QLatin1String("/app/flutter/folder/copy")) {
        // An id in the body is returned unchanged, and a body without one gets the next number.
        const qint64 id = body.contains("id") ? body["id"].get<qint64>() : ++_nextId;
        return serviceOk(R"({"id":)" + QByteArray::number(id) + R"(,"version":2})");
    }
    if (path == QLatin1String("/app/flutter/folder/delete"))
        return serviceOk();
    // This prefix also matches the list, delete, move and copy paths, so it has to be tested after
    // them. What follows it is the id: "/app/flutter/label/L3" asks for "L3".
    if (path.startsWith(detailPrefix)) {
        const QString id = path.mid(detailPrefix.size());
        for (const Label &label : labels) {
            if (label.id == id)
                return serviceOk(R"({"id":")" + id.toUtf8() + R"(","title":")" + label.title.toUtf8()
                                 + R"(","version":1,"payload":{"width":40,"height":30,"elements":[]}})");
        }
        return ScriptedAnswer::json(R"({"code":500,"msg":"not found"})");
    }
    // Unlike the refusals above, which carry their code only in the body, an unknown path also
    // passes 404 as the HTTP status.
    return ScriptedAnswer::json(R"({"code":404})", 404);
}

// The callbacks keep `this`, so the recorder has to outlive the browser state that holds them.
CloudBrowserHooks RecordedHooks::hooks()
{
    CloudBrowserHooks hooks;
    hooks.snack = [this](const QString &text) { snacks << text; };
    hooks.toast = [this](const QString &text) { toasts << text; };
    hooks.login = [this](std::function<void()> closed) {
        ++logins;
        // Runs before `closed`, so a test can change the login or the service while the dialog
        // would be open.
        if (duringLogin)
            duringLogin();
        if (closed)
            closed();
    };
    hooks.confirm = [this](const QString &question, std::function<void(bool)> answered) {
        questions << question;
        // The answer is given inside the call itself, so `confirmAnswer` must be set before the
        // action that asks.
        answered(confirmAnswer);
    };
    return hooks;
}
