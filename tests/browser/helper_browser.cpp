/*
 * Gives the recent-files tests a label folder of their own and a scripted HTTP server in place of
 * the cloud. Environment variables direct the program to both. The server's answers are computed
 * from the public fields at the time of each request, so a test can change them between two
 * requests without a restart. The free functions find tiles and menu rows in the widgets under
 * test.
 */
#include "helper_browser.h"

#include "browser/label_file_tiles.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "services/cloud_auth_storage.h"
#include "services/helper_token_doubles.h"
#include "services/label_save_service.h"
#include "support/main_window.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

RecentFilesWorld::RecentFilesWorld()
{
    // This has to come before reset(), which deletes the label folder recursively: the folder must
    // already lie in the temporary directory.
    qputenv("APPDATA", _appData.path().toUtf8());
    CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    CloudAuthStorage::persist(QStringLiteral("tok"));
    reset();
}

RecentFilesWorld::~RecentFilesWorld() = default;

void RecentFilesWorld::reset()
{
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
    cloudRows = "[]";
    payload.clear();
    failingDeletes.clear();
    detailDelayMs.clear();
    // A new server has a new address, so both service variables are set again after it. It also
    // starts without recorded requests, so deletedCloudIds() counts from the last reset.
    _server = std::make_unique<TestHttpServer>();
    qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
    qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
    _server->answerWith([this](const RecordedRequest &request) {
        // The account service: an e-mail login gives the token "tok"; the user is Ada.
        if (request.rawPath == "/api/apis/auth/email_register")
            return ScriptedAnswer::json(R"({"code":200,"data":{"token":"tok"}})");
        if (request.rawPath == "/api/apis/profile/info")
            return ScriptedAnswer::json(R"({"code":200,"data":{"nickName":"Ada"}})");
        // The account routes above need no token. From here on, list, delete and detail requests
        // alike are refused without it.
        if (request.rawPath.startsWith("/app/flutter/label/") && request.header("Authorization") != "Bearer tok")
            return ScriptedAnswer::json(R"({"code":401,"msg":"not logged in"})");
        if (request.rawPath == "/app/flutter/label/list")
            return ScriptedAnswer::json(R"({"code":200,"total":1,"rows":)" + cloudRows + "}");
        // A delete leaves `cloudRows` as it is, so a later list request still returns the row
        // unless the test changes the field.
        if (request.rawPath == "/app/flutter/label/delete") {
            const QByteArray id = QJsonDocument::fromJson(request.body).object().value("id").toString().toUtf8();
            return ScriptedAnswer::json(failingDeletes.contains(id) ? R"({"code":500,"msg":"busy"})"
                                                                    : R"({"code":200})");
        }
        // Any remaining path is taken as a label's detail. The text after its last slash is the
        // key for the delay: "/app/flutter/label/7" looks up "7", and an id without an entry waits
        // 0 ms.
        if (!payload.isEmpty()) {
            ScriptedAnswer answer =
                ScriptedAnswer::json(R"({"code":200,"data":{"title":"Cloud","payload":)" + payload + "}}");
            answer.delayMs = detailDelayMs.value(request.rawPath.mid(request.rawPath.lastIndexOf('/') + 1));
            return answer;
        }
        return ScriptedAnswer::json(R"({"code":404,"msg":"none"})");
    });
}

QString RecentFilesWorld::folder() const
{
    return LabelSaveService::getSaveDir();
}

QString RecentFilesWorld::write(const QString &name, const QByteArray &content) const
{
    return writeLabelFile(folder(), name, content);
}

QStringList RecentFilesWorld::folderFiles() const
{
    return QDir(folder()).entryList(QDir::Files, QDir::Name);
}

// Lists the ids the program asked to delete, including those the server refused.
QList<QByteArray> RecentFilesWorld::deletedCloudIds() const
{
    QList<QByteArray> ids;
    for (const RecordedRequest &request : _server->requests()) {
        if (request.rawPath == "/app/flutter/label/delete")
            ids.append(QJsonDocument::fromJson(request.body).object().value("id").toString().toUtf8());
    }
    return ids;
}

LabelFileTile *tileTitled(QWidget *within, const QString &title)
{
    for (LabelFileTile *tile : within->findChildren<LabelFileTile *>()) {
        if (tile->title() == title)
            return tile;
    }
    return nullptr;
}

// The menu must already be open, and the text must match the row exactly.
bool chooseMenuEntry(QWidget *window, const QString &text)
{
    PopupLayer *layer = PopupLayer::openLayerOver(window);
    if (!layer)
        return false;
    finishFades(*window);
    for (PopupRow *row : layer->findChildren<PopupRow *>()) {
        if (row->text() == text) {
            // The click may close the menu and destroy its rows, so the function returns without
            // touching the list again.
            QTest::mouseClick(row, Qt::LeftButton);
            return true;
        }
    }
    return false;
}
