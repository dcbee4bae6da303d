/*
 * Registers itself as QDesktopServices' handler for http and https; Qt calls the slot by the name
 * "open", so the two change together.
 */
#include "support/url_catcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher()
{
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")})
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")})
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl &url)
{
    opened.append(url);
}
