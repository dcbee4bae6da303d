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

void RequestCancellation::cancel()
{
    if (_cancelled)
        return;
    _cancelled = true;
    Q_EMIT cancelled();
}

static HttpAnswer answerOf(QNetworkReply *reply, const RequestTimeLimitWatch *watch, bool cancelled, bool tooLarge)
{
    HttpAnswer answer;
    answer.cancelled = cancelled;
    answer.tooLarge = tooLarge;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen() && !tooLarge)
        answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.failureKind = reply->error();
    const bool badStatus = answer.hasAnswer() && (answer.status < 200 || answer.status > 299);
    answer.transportFailed = answer.failureKind != QNetworkReply::NoError || badStatus;
    if (tooLarge) {
        answer.transportFailed = true;
        answer.failureKind = QNetworkReply::OperationCanceledError;
        answer.failureDescription = QStringLiteral("The answer is too large");
    } else if (cancelled) {
        answer.failureKind = QNetworkReply::OperationCanceledError;
        answer.failureDescription = QStringLiteral("The request was cancelled");
    } else if (!watch->timeOutDescription().isEmpty()) {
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
    if (call.cancellation && call.cancellation->isCancelled())
        return answerWithoutRequest(QStringLiteral("The request was cancelled"), context, std::move(done), true);
    // A redirect is followed only within the same scheme, host and port: the login token in the headers
    // must never travel to another host, nor from https to plain http.
    call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    auto *client = new QNetworkAccessManager;
    QNetworkReply *reply = nullptr;
    if (call.multipart)
        reply = client->sendCustomRequest(call.request, call.method, call.multipart.get());
    else if (call.method == "GET")
        reply = client->get(call.request);
    else
        reply = client->sendCustomRequest(call.request, call.method, call.body);
    auto *watch = new RequestTimeLimitWatch(reply, call.limits);
    auto tooLarge = std::make_shared<bool>(false);
    if (call.maxAnswerBytes > 0) {
        // Ended as soon as the declared length or the bytes received pass the cap, so an endless answer is never
        // held whole.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, tooLarge, cap = call.maxAnswerBytes](qint64 received, qint64 total) {
                             if (received > cap || total > cap) {
                                 *tooLarge = true;
                                 reply->abort();
                             }
                         });
    }

    auto cancelled = std::make_shared<bool>(false);
    if (call.cancellation) {
        QObject::connect(call.cancellation, &RequestCancellation::cancelled, reply, [cancelled, reply] {
            *cancelled = true;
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
    // The multipart body must live until the reply is done with it.
    QObject::connect(reply, &QNetworkReply::finished, client, [=, multipart = call.multipart, done = std::move(done)] {
        const HttpAnswer answer = answerOf(reply, watch, *cancelled, *tooLarge);
        client->deleteLater();
        if (*contextAlive)
            deliver(done, answer);
    });
}

void answerWithoutRequest(const QString &description, QObject *context, std::function<void(const HttpAnswer &)> done,
                          bool cancelled)
{
    HttpAnswer answer;
    answer.transportFailed = true;
    answer.cancelled = cancelled;
    answer.failureKind =
        cancelled ? QNetworkReply::OperationCanceledError : QNetworkReply::ProtocolInvalidOperationError;
    answer.failureDescription = description;
    // Answered later, like a real exchange, so callers see one order of events.
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                       [answer, done = std::move(done)] { deliver(done, answer); });
}
