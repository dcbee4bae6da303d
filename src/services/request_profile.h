#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
#include <optional>

// The header and time-limit rows that every service request follows.
enum class RequestProfile {
    LabelService, // labels and folders
    Feedback,
    StickerList,
    Profile,
    ImageUpload,
    AccountLogin, // code requests and log-ins: no "Authorization"
    AiGeneration, // the access key as it is, no "Accept-Language"
    WebPicture,   // a picture a label names on any host: no credentials, no headers of ours
};

// A limit that is absent means none of the client's own.
struct RequestTimeLimits {
    std::optional<std::chrono::milliseconds> connect;
    std::optional<std::chrono::milliseconds> send;
    std::optional<std::chrono::milliseconds> receive;
};

// The limits of a profile multiplied by the time-limit scale.
RequestTimeLimits requestTimeLimits(RequestProfile profile);

// Multiplies every time limit (1 unless changed); tests shrink the limits with it.
void setRequestTimeLimitScale(double scale);

// A request to `url` with the headers of the profile, taken now: a log-in or log-out later does not
// change it. `contentType` is the body's type where the profile does not fix it (code requests and
// log-ins); the multipart upload sets its own.
QNetworkRequest buildServiceRequest(RequestProfile profile, const QUrl &url, const QByteArray &contentType = {});
