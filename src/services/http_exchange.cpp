#include "services/http_exchange.h"

#include "services/request_time_limit_watch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QtDebug>

#include <exception>
#include <memory>

static void deliver(const std::function<void(const HttpAnswer &)> &done, const HttpAnswer &answer)
{
    try {
        done(answer);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[ServiceCall] an answer could not be handled:" << error.what();
    }
}

static HttpAnswer answerOf(QNetworkReply *reply, const RequestTimeLimitWatch *watch)
{
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.failureKind = reply->error();
    const bool badStatus = answer.hasAnswer() && (answer.status < 200 || answer.status > 299);
    answer.transportFailed = answer.failureKind != QNetworkReply::NoError || badStatus;
    if (!watch->timeOutDescription().isEmpty()) {
        answer.failureKind = QNetworkReply::TimeoutError;
        answer.failureDescription = watch->timeOutDescription();
    } else if (answer.failureKind != QNetworkReply::NoError) {
        answer.failureDescription = reply->errorString();
    } else if (badStatus) {
        answer.failureDescription = QStringLiteral("The server answered with HTTP status %1").arg(answer.status);
    }
    return answer;
}

void sendHttpCall(HttpCall call, QObject *context, std::function<void(const HttpAnswer &)> done)
{
    // A redirect is followed only within the same scheme, host and port: the login token in the headers
    // must never travel to another host, nor from https to plain http.
    call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    auto *client = new QNetworkAccessManager;
    QNetworkReply *reply = call.method == "GET" ? client->get(call.request)
                                                : client->sendCustomRequest(call.request, call.method, call.body);
    auto *watch = new RequestTimeLimitWatch(reply, call.limits);
    if (call.maxAnswerBytes > 0) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, cap = call.maxAnswerBytes](qint64 received, qint64 total) {
                             if (received > cap || total > cap)
                                 reply->abort();
                         });
    }

    auto contextAlive = std::make_shared<bool>(true);
    if (context) {
        QObject::connect(context, &QObject::destroyed, reply, [contextAlive, reply] {
            *contextAlive = false;
            reply->abort();
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, client, [=, done = std::move(done)] {
        const HttpAnswer answer = answerOf(reply, watch);
        client->deleteLater();
        if (*contextAlive)
            deliver(done, answer);
    });
}

void answerWithoutRequest(const QString &description, QObject *context, std::function<void(const HttpAnswer &)> done)
{
    HttpAnswer answer;
    answer.transportFailed = true;
    answer.failureKind = QNetworkReply::ProtocolInvalidOperationError;
    answer.failureDescription = description;
    // Answered later, like a real exchange, so callers see one order of events.
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                       [answer, done = std::move(done)] { deliver(done, answer); });
}
