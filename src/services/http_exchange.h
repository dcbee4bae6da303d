#pragma once

#include "services/request_profile.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// What one HTTP exchange gave: an answer (status and body) and/or a transport failure. A status
// outside 200..299 counts as a transport failure that carries its answer.
struct HttpAnswer {
    int status = 0; // 0 when no answer arrived
    QByteArray body;
    QByteArray contentType;
    bool transportFailed = false;
    QNetworkReply::NetworkError failureKind = QNetworkReply::NoError;
    QString failureDescription; // the client's own words; empty when it has none
    bool cancelled = false;     // ended by its RequestCancellation, not by the network
    bool tooLarge = false;      // ended because it grew past HttpCall::maxAnswerBytes; its body is dropped
    bool requestLeft = false;   // some of the request went out to the service

    bool hasAnswer() const { return status > 0; }
    // The request went out but its answer never came: whether the service acted on it is unknown.
    bool answerLost() const { return transportFailed && !hasAnswer() && requestLeft && !cancelled && !tooLarge; }
};

// A handle through which the caller ends a running request, for example when the user closes the
// dialog that waits for it. Cancelling before the request starts keeps it from starting.
class RequestCancellation : public QObject {
    Q_OBJECT
public:
    void cancel();
    bool isCancelled() const { return _cancelled; }

Q_SIGNALS:
    void cancelled();

private:
    bool _cancelled = false;
};

struct HttpCall {
    QByteArray method; // "GET", "POST"
    QNetworkRequest request;
    QByteArray body;
    RequestTimeLimits limits;
    qint64 maxAnswerBytes = 0; // an answer growing past it is aborted; 0 for no cap
    QPointer<RequestCancellation> cancellation = {};
};

// Sends one request through an HTTP client of its own and calls `done` on this thread when the
// exchange ends. Redirects are followed only to the same origin; any other one is the answer. A request with a body
// (one that changes the service) is sent once: when its connection closes before the answer, it ends as a lost
// answer instead of going out again. When `context` is destroyed first, the request is aborted and `done` is not
// called. An exception that escapes `done` is caught here and written to the console. A failure's description is
// in the user's language; the client's own words and the address go to the console. A call under way when the
// program leaves ends before the application object goes (endedBeforeApplication), without an answer.
void sendHttpCall(HttpCall call, QObject *context, std::function<void(const HttpAnswer &)> done);

// A call that never reached the network (a refused address), answered like a transport failure.
void answerWithoutRequest(const QString &description, QObject *context, std::function<void(const HttpAnswer &)> done,
                          bool cancelled = false);
