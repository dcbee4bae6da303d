#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Runs `work` on the pool and hands its result by value to `done`, called on the thread of `context`, which
// must outlive the pool's work; the future answers with the result too, for one who must wait for it.
// QFuture::then in Qt 6.4, attached while the work ends on another thread, can run its continuation twice, the
// second time on a spent promise (a crash): here the worker posts its result itself.
template <class Work, class Done, class Result = std::invoke_result_t<Work>>
QFuture<Result> runOnPoolHandingOn(QThreadPool &pool, Work work, QObject *context, Done done)
{
    const auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answered = promise->future();
    pool.start([promise, work = std::move(work), context, done = std::move(done)]() mutable {
        Result made = work();
        promise->addResult(made);
        promise->finish();
        QMetaObject::invokeMethod(
            context, [done, made = std::move(made)]() mutable { done(std::move(made)); }, Qt::QueuedConnection);
    });
    return answered;
}
