/*
 * Runs one single-shot timer through the phases of a reply. The reply's signals move it on, each
 * phase replacing the countdown of the one before; if it fires, the reason is recorded and the
 * reply aborted.
 */
#include "services/request_time_limit_watch.h"

#include "services/reply_abort.h"

#include <QNetworkReply>

RequestTimeLimitWatch::RequestTimeLimitWatch(QNetworkReply *reply, const RequestTimeLimits &limits)
    : QObject(reply), _reply(reply), _limits(limits)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &RequestTimeLimitWatch::_expire);
    if (_limits.connect)
        _arm(_limits.connect, QStringLiteral("connecting"));
    else
        _arm(_limits.send, QStringLiteral("sending the request"));

    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0 && !_sending && _limits.connect) {
            _sending = true;
            _arm(_limits.send, QStringLiteral("sending the request"));
        }
    });
    connect(reply, &QNetworkReply::requestSent, this,
            [this] { _arm(_limits.receive, QStringLiteral("receiving the answer")); });
    // A finished reply may live on, and a late expiry would mark it as timed out.
    connect(reply, &QNetworkReply::finished, &_timer, &QTimer::stop);
}

void RequestTimeLimitWatch::_arm(const std::optional<std::chrono::milliseconds> &limit, const QString &phase)
{
    // Stopped even when the new phase has no limit, or the old phase's countdown would still abort
    // the reply.
    _timer.stop();
    if (!limit)
        return;
    _phase = phase;
    _limit = *limit;
    _timer.start(*limit);
}

void RequestTimeLimitWatch::_expire()
{
    // A reply that failed already ends for that reason, not for the time.
    if (_reply->error() != QNetworkReply::NoError)
        return;
    // Set before the abort, since abort() emits finished and its handlers may read it.
    _timeOutDescription = QStringLiteral("Timed out while %1 (limit %2 ms)").arg(_phase).arg(_limit.count());
    _timedOutConnecting = _phase == QLatin1String("connecting");
    abortUnlessFailed(*_reply);
}
