#include "services/http_exchange.h"

#include "platform/drawing_threads.h"
#include "platform/translations.h"
#include "services/reply_abort.h"
#include "services/request_time_limit_watch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cstring>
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

namespace {

// The body of a request that changes the service. Qt's HTTP layer sends a request again over a new connection when
// the first one closes before its answer came, even after the service acted on it; a body that cannot be read a
// second time makes it end that request with ContentReSendError instead.
class SendOnceBody : public QIODevice {
public:
    SendOnceBody(QByteArray bytes, QObject *parent) : QIODevice(parent), _bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return _bytes.size() - _read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, _bytes.size() - _read);
        if (count <= 0)
            return -1;
        std::memcpy(data, _bytes.constData() + _read, size_t(count));
        _read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _bytes;
    qint64 _read = 0;
};

// What the user reads about a failed exchange: what went wrong, in the user's language, without Qt's wording or
// the address.
QString failureText(const HttpAnswer &answer, bool timedOutConnecting)
{
    if (answer.cancelled)
        return trKey(QStringLiteral("service_error_cancelled"));
    if (answer.hasAnswer())
        return trKey(QStringLiteral("service_error_status"), {{QStringLiteral("status"), answer.status}});
    if (answer.failureKind == QNetworkReply::TimeoutError)
        return trKey(timedOutConnecting ? QStringLiteral("service_error_unreachable")
                                        : QStringLiteral("service_error_timeout"));
    if (answer.answerLost())
        return trKey(QStringLiteral("service_error_no_answer"));
    switch (answer.failureKind) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError: return trKey(QStringLiteral("service_error_unreachable"));
    case QNetworkReply::SslHandshakeFailedError: return trKey(QStringLiteral("service_error_secure"));
    default: return trKey(QStringLiteral("service_error_network"));
    }
}

HttpAnswer answerOf(const QByteArray &method, QNetworkReply *reply, const RequestTimeLimitWatch *watch, bool cancelled,
                    bool tooLarge, bool requestLeft)
{
    HttpAnswer answer;
    answer.cancelled = cancelled;
    answer.tooLarge = tooLarge;
    answer.requestLeft = requestLeft;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen() && !tooLarge)
        answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.failureKind = reply->error();
    const bool badStatus = answer.hasAnswer() && (answer.status < 200 || answer.status > 299);
    answer.transportFailed = answer.failureKind != QNetworkReply::NoError || badStatus;
    if (!answer.transportFailed)
        return answer;
    QString clientWords = reply->errorString();
    if (tooLarge) {
        answer.failureKind = QNetworkReply::OperationCanceledError;
        answer.failureDescription = QStringLiteral("The answer is too large");
        return answer;
    }
    if (cancelled) {
        answer.failureKind = QNetworkReply::OperationCanceledError;
    } else if (!watch->timeOutDescription().isEmpty()) {
        answer.failureKind = QNetworkReply::TimeoutError;
        clientWords = watch->timeOutDescription();
    } else if (answer.failureKind == QNetworkReply::NoError) {
        clientWords = QStringLiteral("HTTP status %1").arg(answer.status);
    }
    answer.failureDescription = failureText(answer, watch->timedOutConnecting());
    if (!cancelled)
        qInfo().noquote() << "[ServiceCall]" << method << reply->url().toDisplayString(QUrl::RemoveQuery)
                          << "failed:" << clientWords;
    return answer;
}

} // namespace

void sendHttpCall(HttpCall call, QObject *context, std::function<void(const HttpAnswer &)> done)
{
    if (call.cancellation && call.cancellation->isCancelled())
        return answerWithoutRequest(trKey(QStringLiteral("service_error_cancelled")), context, std::move(done), true);
    // A redirect is followed only within the same scheme, host and port: the login token in the headers
    // must never travel to another host, nor from https to plain http.
    call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // A client that outlived the application would leave its HTTP thread to start without one: it goes before.
    auto *client = new QNetworkAccessManager(
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
            ? endedBeforeApplication()
            : nullptr);
    QNetworkReply *reply = nullptr;
    if (call.method == "GET") {
        reply = client->get(call.request);
    } else {
        // Handed to Qt as it is, never buffered into a copy that Qt could send again.
        call.request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        call.request.setHeader(QNetworkRequest::ContentLengthHeader, call.body.size());
        reply = client->sendCustomRequest(call.request, call.method, new SendOnceBody(call.body, client));
    }
    auto *watch = new RequestTimeLimitWatch(reply, call.limits);
    auto tooLarge = std::make_shared<bool>(false);
    if (call.maxAnswerBytes > 0) {
        // Ended as soon as the declared length or the bytes received pass the cap, so an endless answer is never
        // held whole.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, tooLarge, cap = call.maxAnswerBytes](qint64 received, qint64 total) {
                             if (received > cap || total > cap) {
                                 *tooLarge = true;
                                 abortUnlessFailed(*reply);
                             }
                         });
    }
    auto requestLeft = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [requestLeft](qint64 sent, qint64) {
        if (sent > 0)
            *requestLeft = true;
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [requestLeft] { *requestLeft = true; });

    auto cancelled = std::make_shared<bool>(false);
    if (call.cancellation) {
        QObject::connect(call.cancellation, &RequestCancellation::cancelled, reply, [cancelled, reply] {
            *cancelled = true;
            abortUnlessFailed(*reply);
        });
    }

    auto contextAlive = std::make_shared<bool>(true);
    if (context) {
        QObject::connect(context, &QObject::destroyed, reply, [contextAlive, reply] {
            *contextAlive = false;
            abortUnlessFailed(*reply);
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, client, [=, method = call.method, done = std::move(done)] {
        client->deleteLater();
        if (*contextAlive)
            deliver(done, answerOf(method, reply, watch, *cancelled, *tooLarge, *requestLeft));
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
