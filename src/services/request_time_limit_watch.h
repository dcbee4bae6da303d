#pragma once

#include "services/request_profile.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkReply;

// Aborts a reply that overruns its time limits: the connect limit until the first bytes of the
// request leave, then the send limit until the request is out, then the receive limit until the
// answer is complete. Lives as a child of the reply.
class RequestTimeLimitWatch : public QObject {
public:
    RequestTimeLimitWatch(QNetworkReply *reply, const RequestTimeLimits &limits);

    // Why the reply was aborted; empty when it was not.
    QString timeOutDescription() const { return _timeOutDescription; }
    // The reply was aborted before any of the request had left.
    bool timedOutConnecting() const { return _timedOutConnecting; }

private:
    void _arm(const std::optional<std::chrono::milliseconds> &limit, const QString &phase);
    void _expire();

    QNetworkReply *_reply;
    RequestTimeLimits _limits;
    QTimer _timer;
    QString _phase;
    std::chrono::milliseconds _limit{0};
    bool _sending = false;
    QString _timeOutDescription;
    bool _timedOutConnecting = false;
};
