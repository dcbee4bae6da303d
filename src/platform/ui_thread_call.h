#pragma once

#include "platform/drawing_threads.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on the program's main thread and gives its result: dialogs live there only, while the job that
// shows one may run on a worker. On the main thread `work` runs at once. A program that is leaving before `work`
// ran gives `ended`: its main thread then waits for the workers and takes no more calls.
template <class Work, class Result = std::invoke_result_t<Work>>
Result callOnUiThread(Work work, Result ended = {})
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return work();
    struct Call {
        QSemaphore done;
        std::optional<Result> result;
    };
    const auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(
        app,
        [call, work = std::move(work)]() mutable {
            if (!programLeaving())
                call->result = work();
            call->done.release();
        },
        Qt::QueuedConnection);
    while (!call->done.tryAcquire(1, 100))
        if (QCoreApplication::closingDown() || programLeaving())
            return ended;
    return call->result ? std::move(*call->result) : ended;
}
