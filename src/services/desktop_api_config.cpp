/*
 * Looks up the service addresses and the access key at each call, without caching, and joins a
 * base address with a path into a request address that is checked before use. Refusals come back
 * as a reason beside an empty address, so callers can show why no request was sent.
 */
#include "services/desktop_api_config.h"

#include "services/service_errors.h"

#include <QHostAddress>
#include <QLocale>
#include <QSettings>

static QString configured(const char *environmentVariable, const QString &settingsKey)
{
    // A variable holding only blanks counts as unset, so the settings value is used then.
    QString value = qEnvironmentVariable(environmentVariable).trimmed();
    if (value.isEmpty())
        value = QSettings().value(QStringLiteral("DesktopApiConfig/") + settingsKey).toString().trimmed();
    return value;
}

static QString baseAddress(const char *environmentVariable, const QString &settingsKey)
{
    QString base = configured(environmentVariable, settingsKey);
    // Paths bring their own leading slash; cutting all trailing ones here keeps the joined address
    // from doubling it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString DesktopApiConfig::labelServiceBaseUrl()
{
    return baseAddress("QEMBRA_LABEL_SERVICE_URL", QStringLiteral("labelServiceBaseUrl"));
}

QString DesktopApiConfig::accountServiceBaseUrl()
{
    return baseAddress("QEMBRA_ACCOUNT_SERVICE_URL", QStringLiteral("accountServiceBaseUrl"));
}

QString DesktopApiConfig::aiServiceBaseUrl()
{
    return baseAddress("QEMBRA_AI_SERVICE_URL", QStringLiteral("aiServiceBaseUrl"));
}

QString DesktopApiConfig::driverSiteBaseUrl()
{
    return baseAddress("QEMBRA_DRIVER_SITE_URL", QStringLiteral("driverSiteBaseUrl"));
}

QString DesktopApiConfig::customerServiceBaseUrl()
{
    return baseAddress("QEMBRA_CUSTOMER_SERVICE_URL", QStringLiteral("customerServiceBaseUrl"));
}

QString DesktopApiConfig::aiServiceAccessKey()
{
    // Read without cutting slashes, since a trailing one may belong to the key.
    return configured("QEMBRA_AI_ACCESS_KEY", QStringLiteral("aiServiceAccessKey"));
}

bool DesktopApiConfig::isChinaLocale()
{
    return QLocale::system().language() == QLocale::Chinese;
}

static bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // This parses numeric addresses only and looks nothing up, so a host name other than
    // "localhost" gives a null address and is not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServiceAddress serviceAddress(const QString &baseUrl, const QString &path)
{
    if (baseUrl.isEmpty())
        return {{}, QString(ServiceError::addressNotConfigured)};
    // Strict mode rejects malformed text that the default mode would try to repair.
    const QUrl url(baseUrl + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {{}, QString(ServiceError::addressNotValid)};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return {url, {}};
    return {{}, QString(ServiceError::addressNotSecure)};
}

std::optional<QString> appendPathSegment(const QString &path, const QString &segment)
{
    // Percent-encoding leaves dots as they are, so these segments have to be refused here; "a/b",
    // by contrast, becomes "a%2Fb" below.
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return std::nullopt;
    return path + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
}
