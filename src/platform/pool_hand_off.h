#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Runs `work` on the pool and calls `done` with its finished future on the application's thread while `context`
// (an object of that thread) lives; once it is gone, `done` is not called. The result is kept once, in the future:
// `done` reads it, or takes it where nobody else waits for it. The future is returned too, for one who must wait.
// QFuture::then in Qt 6.4, attached while the work ends on another thread, can run its continuation twice, the
// second time on a spent promise (a crash): here the worker posts its result itself.
template <class Work, class Done, class Result = std::invoke_result_t<Work>>
QFuture<Result> runOnPoolHandingOn(QThreadPool &pool, Work work, QObject *context, Done done)
{
    const auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answered = promise->future();
    // The worker posts to the application, which outlives it; whether the context still lives is asked there.
    pool.start([promise, work = std::move(work), alive = QPointer<QObject>(context), done = std::move(done)]() mutable {
        promise->addResult(work());
        promise->finish();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = std::move(alive), done = std::move(done), finished = promise->future()]() mutable {
                if (alive)
                    done(std::move(finished));
            },
            Qt::QueuedConnection);
    });
    return answered;
}
