/*
 * Redirects the program through environment variables that last as long as the object, so whatever
 * reads them has to do so within that time.
 */
#include "support/loopback_services.h"

#include <QDir>

LoopbackServices::LoopbackServices()
{
    // Members are built before this body runs, so the server's address and the temporary folder
    // already exist.
    qputenv("QEMBRA_LABEL_SERVICE_URL", server.baseUrl().toUtf8());
    qputenv("QEMBRA_ACCOUNT_SERVICE_URL", server.baseUrl().toUtf8());
    qputenv("APPDATA", appData.path().toUtf8());
}

LoopbackServices::~LoopbackServices()
{
    qunsetenv("QEMBRA_LABEL_SERVICE_URL");
    qunsetenv("QEMBRA_ACCOUNT_SERVICE_URL");
    qunsetenv("APPDATA");
}

QString LoopbackServices::labelFolder() const
{
    return QDir(appData.path()).filePath(QStringLiteral("label"));
}

void LoopbackServices::answerSavesAsNewCloudLabels()
{
    server.answerWith([](const RecordedRequest &request) {
        if (request.rawPath == "/app/flutter/label/save")
            return ScriptedAnswer::json(R"({"code":200,"data":{"id":"c1","version":1}})");
        return ScriptedAnswer::json(R"({"code":200,"total":0,"rows":[]})");
    });
}
