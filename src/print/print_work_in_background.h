#pragma once

#include "print/printing_service.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The one way a screen has the printing service work for it: `work` runs on a worker thread, so that listing
// printers, building, rasterising and spooling keep no window waiting, and `done` gets its result on the thread
// of `context`, never once `context` is gone; nothing when `work` raised. `keptService`, a service the screen
// owns, lives until the work has ended; anything else the work uses must outlive it or be held by it.
template <class Result>
void runPrintWorkInBackground(std::shared_ptr<PrintingService> keptService, QObject *context,
                              std::function<Result()> work, std::function<void(std::optional<Result>)> done)
{
    auto *watcher = new QFutureWatcher<std::optional<Result>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        [work = std::move(work), keptService = std::move(keptService)]() -> std::optional<Result> {
            try {
                return work();
            } catch (const std::exception &error) {
                qWarning().noquote() << "[print] the work failed:" << error.what();
                return std::nullopt;
            }
        }));
}
