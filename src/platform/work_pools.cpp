#include "platform/work_pools.h"

#include "platform/drawing_threads.h"

#include <QThread>

#include <algorithm>

namespace {

// How many workers each pool has. Drawing and pictures: half the machine at most, so that the window's thread
// and the pieces of Qt's fills it waits for keep cores of their own on a small machine (and a decoded picture may
// take hundreds of megabytes). Print: at least four, as its work often waits on the printing system, so that a
// slow call does not hold the rest on a machine of few cores.
int workersOf(WorkPool pool)
{
    const int cores = std::max(1, QThread::idealThreadCount());
    switch (pool) {
    case WorkPool::Drawing: return std::max(1, cores / 2);
    case WorkPool::Pictures: return std::max(1, cores / 2);
    case WorkPool::Files: return 2;
    case WorkPool::Clips: return 1;
    case WorkPool::Print: return std::max(4, cores);
    }
    return 1;
}

// The pools belong to no object: work may be started from any thread. Their threads end when the program
// leaves, before the application goes.
class WorkThreads : public DrawingThreadPool {
public:
    explicit WorkThreads(WorkPool pool) { setMaxThreadCount(workersOf(pool)); }
};

} // namespace

QThreadPool &workPool(WorkPool pool)
{
    static WorkThreads drawing(WorkPool::Drawing);
    static WorkThreads pictures(WorkPool::Pictures);
    static WorkThreads files(WorkPool::Files);
    static WorkThreads clips(WorkPool::Clips);
    static WorkThreads print(WorkPool::Print);
    switch (pool) {
    case WorkPool::Drawing: return drawing;
    case WorkPool::Pictures: return pictures;
    case WorkPool::Files: return files;
    case WorkPool::Clips: return clips;
    case WorkPool::Print: return print;
    }
    return drawing;
}
