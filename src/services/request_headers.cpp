#include "services/request_headers.h"

#include "services/cloud_auth_storage.h"

#include <QLocale>

QString apiAcceptLanguageHeader()
{
    const QLocale locale = QLocale::system();
    // The first UI language keeps the region the user chose ("en-US"); the C locale has no tag of its own.
    const QStringList languages = locale.uiLanguages();
    if (languages.isEmpty() || locale.language() == QLocale::C)
        return locale.bcp47Name();
    return languages.first();
}

QString bearerAuthHeader()
{
    return QStringLiteral("Bearer ") + CloudAuthStorage::token().value_or(QString());
}
