#pragma once

#include "platform/work_pools.h"
#include "print/printing_service.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The one way a screen has print work done for it: `work` runs on a worker thread, so that listing printers,
// building, rasterising and spooling keep no window waiting, and `done` gets its result on the thread of
// `context`, never once `context` is gone; nothing when `work` raised. The work may outlive the screen that
// started it (a dialog closed, a test ended): it holds everything it reads, by value or by shared ownership, and
// never a reference into the screen.
template <class Result>
void runPrintWorkInBackground(QObject *context, std::function<Result()> work,
                              std::function<void(std::optional<Result>)> done)
{
    auto *watcher = new QFutureWatcher<std::optional<Result>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(runOnPool(WorkPool::Print, [work = std::move(work)]() -> std::optional<Result> {
        try {
            return work();
        } catch (const std::exception &error) {
            qWarning().noquote() << "[print] the work failed:" << error.what();
            return std::nullopt;
        }
    }));
}

// Work that asks the printing service: the work shares the screen's service, which therefore lives until the
// work has ended, however long the screen lasts.
template <class Result>
void runPrintWorkInBackground(std::shared_ptr<PrintingService> service, QObject *context,
                              std::function<Result(PrintingService &)> work,
                              std::function<void(std::optional<Result>)> done)
{
    runPrintWorkInBackground<Result>(
        context, [service = std::move(service), work = std::move(work)] { return work(*service); },
        std::move(done));
}
