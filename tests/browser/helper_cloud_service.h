#pragma once

#include "support/http_server.h"

#include "browser/cloud_browser_context.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A label service on 127.0.0.1 that keeps labels and folders and answers the browser's requests from them,
// with a hook to change any single answer.
class FakeCloudService {
public:
    struct Label {
        QString id;
        qint64 folderId = 0;
        QString title;
    };
    struct Folder {
        qint64 id = 0;
        qint64 parentId = 0;
        QString name;
    };

    FakeCloudService();
    // A fresh service, a logged-in user and the home tab alone.
    static std::unique_ptr<FakeCloudService> loggedIn();

    TestHttpServer &server() { return *_server; }
    QList<Label> labels;
    QList<Folder> folders;
    // Answers a request itself when it returns true.
    std::function<bool(const RecordedRequest &, ScriptedAnswer &)> override;

    // The requests to a path ("/app/flutter/label/list"), in order.
    QList<RecordedRequest> requestsTo(const QString &path) const;
    int count(const QString &path) const { return int(requestsTo(path).size()); }

    static const QString listPath;
    static const QString detailPrefix;
    static const QString folderListPath;

private:
    ScriptedAnswer _answer(const RecordedRequest &request);
    std::unique_ptr<TestHttpServer> _server;
    qint64 _nextId = 1000;
};

// What the browser showed and asked of its screen.
struct RecordedHooks {
    QStringList snacks;
    QStringList toasts;
    int logins = 0;
    bool confirmAnswer = true;
    QStringList questions;
    // Runs when the login dialog would close (after logging in or not).
    std::function<void()> duringLogin;

    CloudBrowserHooks hooks();
};

// English texts and a token store of the test's own, once per test program.
void prepareCloudTests();

ScriptedAnswer serviceOk(const QByteArray &dataMember = {});
