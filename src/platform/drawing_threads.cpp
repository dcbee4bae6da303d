#include "platform/drawing_threads.h"

#include <QCoreApplication>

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

} // namespace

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
    // Waiting for a pool ends its threads too. Work on Qt's global pool (an export, a print job) may wait for the
    // main thread, so its events run meanwhile; work on one pool may start work on another, so the waits go round
    // until every pool is idle.
    do {
        while (!QThreadPool::globalInstance()->waitForDone(10))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::lock_guard lock(poolsLock);
        for (QThreadPool *pool : drawingPools())
            pool->waitForDone();
    } while (anyPoolBusy());
}

bool programLeaving()
{
    return leaving;
}
