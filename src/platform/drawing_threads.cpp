#include "platform/drawing_threads.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic_bool leaving = false;

// Held while the pools are waited for: a pool made meanwhile waits to join.
std::mutex poolsLock;

std::vector<QThreadPool *> &drawingPools()
{
    static std::vector<QThreadPool *> pools;
    return pools;
}

bool anyPoolBusy()
{
    const std::lock_guard lock(poolsLock);
    return QThreadPool::globalInstance()->activeThreadCount() > 0
           || std::any_of(drawingPools().begin(), drawingPools().end(),
                          [](const QThreadPool *pool) { return pool->activeThreadCount() > 0; });
}

// The pools as they are now, so that none is waited for under the lock: a pool made while events run would wait
// for it.
std::vector<QPointer<QThreadPool>> poolsNow()
{
    const std::lock_guard lock(poolsLock);
    return {drawingPools().begin(), drawingPools().end()};
}

// Waiting for a pool ends its threads too. Its work may wait for the main thread (a print job asking a dialog,
// an export its pictures), so the main thread's events run meanwhile.
void waitRunningEvents(QThreadPool &pool)
{
    while (!pool.waitForDone(10))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPointer<QObject> &endedFirst()
{
    static QPointer<QObject> parent;
    return parent;
}

} // namespace

QObject *endedBeforeApplication()
{
    QPointer<QObject> &parent = endedFirst();
    if (!parent)
        parent = new QObject;
    return parent;
}

DrawingThreadPool::DrawingThreadPool(QObject *parent) : QThreadPool(parent)
{
    const std::lock_guard lock(poolsLock);
    drawingPools().push_back(this);
}

DrawingThreadPool::~DrawingThreadPool()
{
    const std::lock_guard lock(poolsLock);
    std::erase(drawingPools(), this);
}

DrawingThreadsEndBeforeApplication::~DrawingThreadsEndBeforeApplication()
{
    leaving = true;
    delete endedFirst().data();
    // Work on one pool may start work on another, so the waits go round until every pool is idle. Qt's global
    // pool holds only Qt's own pieces of work (and a test's), waited for all the same.
    do {
        waitRunningEvents(*QThreadPool::globalInstance());
        for (const QPointer<QThreadPool> &pool : poolsNow())
            if (pool)
                waitRunningEvents(*pool);
    } while (anyPoolBusy());
}

bool programLeaving()
{
    return leaving;
}
