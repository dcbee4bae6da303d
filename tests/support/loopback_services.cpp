#include "support/loopback_services.h"

#include <QDir>

LoopbackServices::LoopbackServices()
{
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
