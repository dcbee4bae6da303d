/*
 * Turns a request profile into its two fixed parts: requestTimeLimits gives the connect, send and
 * receive limits, and buildServiceRequest gives the headers. Both switch over the same enum, so a
 * new profile needs a case in each; without one it would get no limits and no headers. The limits
 * also pass through a process-wide scale, while token and language are read anew for each request
 * that carries them.
 */
#include "services/request_profile.h"

#include "services/desktop_api_config.h"
#include "services/request_headers.h"

#include <cmath>

using std::chrono::milliseconds;
using std::chrono::seconds;

// Read at each requestTimeLimits call, so a change reaches later requests but not limits already
// handed out.
static double timeLimitScale = 1.0;

void setRequestTimeLimitScale(double scale)
{
    timeLimitScale = scale;
}

static std::optional<milliseconds> scaled(std::optional<seconds> limit)
{
    if (!limit)
        return std::nullopt;
    const double ms = std::chrono::duration<double, std::milli>(*limit).count() * timeLimitScale;
    // At least 1 ms: 30 s at a scale of 0.001 gives 30 ms, but at 0.00001 the 0.3 ms would round
    // to 0.
    return milliseconds(std::max<long long>(1, std::llround(ms)));
}

RequestTimeLimits requestTimeLimits(RequestProfile profile)
{
    struct Row {
        std::optional<seconds> connect, send, receive;
    };
    Row row;
    switch (profile) {
    case RequestProfile::LabelService:
    case RequestProfile::StickerList: row = {seconds(30), std::nullopt, seconds(60)}; break;
    case RequestProfile::Feedback: row = {seconds(30), std::nullopt, seconds(120)}; break;
    case RequestProfile::Profile: row = {seconds(30), std::nullopt, seconds(30)}; break;
    case RequestProfile::ImageUpload:
    case RequestProfile::AiGeneration: row = {seconds(60), std::nullopt, seconds(120)}; break;
    // Without a connect limit, RequestTimeLimitWatch counts the send limit from the start.
    case RequestProfile::AccountLogin: row = {std::nullopt, seconds(30), seconds(30)}; break;
    case RequestProfile::WebPicture: row = {seconds(30), std::nullopt, seconds(30)}; break;
    }
    return {scaled(row.connect), scaled(row.send), scaled(row.receive)};
}

QNetworkRequest buildServiceRequest(RequestProfile profile, const QUrl &url, const QByteArray &contentType)
{
    QNetworkRequest request(url);
    const auto set = [&request](const char *name, const QString &value) { request.setRawHeader(name, value.toUtf8()); };
    switch (profile) {
    case RequestProfile::LabelService:
    case RequestProfile::Feedback:
    case RequestProfile::StickerList:
    case RequestProfile::Profile:
        set("Content-Type", QStringLiteral("application/json"));
        set("Authorization", bearerAuthHeader());
        set("Accept-Language", apiAcceptLanguageHeader());
        break;
    // The contentType argument is ignored here: sendServiceCall adds the multipart type, with its
    // boundary, afterwards.
    case RequestProfile::ImageUpload:
        set("Authorization", bearerAuthHeader());
        set("Accept-Language", apiAcceptLanguageHeader());
        break;
    case RequestProfile::AccountLogin:
        set("Accept-Language", apiAcceptLanguageHeader());
        if (!contentType.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        break;
    case RequestProfile::AiGeneration:
        set("Content-Type", QStringLiteral("application/json"));
        set("Authorization", DesktopApiConfig::aiServiceAccessKey());
        break;
    case RequestProfile::WebPicture: break;
    }
    return request;
}
