#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the vendor's services live and the AI service's access key. These are supplied to the program,
// never built in: an environment variable wins, else the settings store (group "DesktopApiConfig").
//   QEMBRA_LABEL_SERVICE_URL    / DesktopApiConfig/labelServiceBaseUrl
//   QEMBRA_ACCOUNT_SERVICE_URL  / DesktopApiConfig/accountServiceBaseUrl
//   QEMBRA_AI_SERVICE_URL       / DesktopApiConfig/aiServiceBaseUrl
//   QEMBRA_AI_ACCESS_KEY        / DesktopApiConfig/aiServiceAccessKey
//   QEMBRA_DRIVER_SITE_URL      / DesktopApiConfig/driverSiteBaseUrl (the printer maker's web site)
//   QEMBRA_CUSTOMER_SERVICE_URL / DesktopApiConfig/customerServiceBaseUrl (the customer-service host)
class DesktopApiConfig {
public:
    // Scheme and host without a trailing slash; empty when not configured.
    static QString labelServiceBaseUrl();
    static QString accountServiceBaseUrl();
    static QString aiServiceBaseUrl();
    static QString aiServiceAccessKey();
    static QString driverSiteBaseUrl();
    static QString customerServiceBaseUrl();

    // True when the language of the system locale is Chinese.
    static bool isChinaLocale();
};

// A request address: the base address followed by the operation's path. The address is refused
// (an invalid QUrl and a reason) when the base is not configured, or when it would carry the login
// token in the clear: plain "http" is accepted for loopback hosts only.
struct ServiceAddress {
    QUrl url;
    QString refusal;
};
ServiceAddress serviceAddress(const QString &baseUrl, const QString &path);

// `path` followed by "/" and `segment` percent-encoded as one path segment (a "/" or "?" inside an id
// cannot reach another resource); nothing for an empty segment or a dot segment, which must not
// become a request.
std::optional<QString> appendPathSegment(const QString &path, const QString &segment);
