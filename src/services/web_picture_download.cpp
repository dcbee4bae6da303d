/*
 * Sends one GET with the web picture profile and reduces the answer to its bytes or nothing.
 */
#include "services/web_picture_download.h"

#include "services/http_exchange.h"

#include <QUrl>

void downloadWebPicture(const QString &address, QObject *context, std::function<void(std::optional<QByteArray>)> done,
                        qint64 maxBytes)
{
    HttpCall call{"GET",
                  buildServiceRequest(RequestProfile::WebPicture, QUrl(address)),
                  {},
                  requestTimeLimits(RequestProfile::WebPicture),
                  maxBytes,
                  {}};
    sendHttpCall(std::move(call), context, [done = std::move(done)](const HttpAnswer &answer) {
        // Only a transport failure gives none; an empty body that arrived without one is passed on
        // as an empty byte array.
        done(answer.transportFailed ? std::nullopt : std::optional<QByteArray>(answer.body));
    });
}
