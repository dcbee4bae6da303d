#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// Where the program's own work runs. Qt 6.4 splits large fills, image scaling and image conversions over
// QThreadPool::globalInstance() and waits for the pieces on the painting thread: work of ours on that pool would
// hold the window's paint (and every click and key) until one of its workers were free. The global pool is
// therefore left to Qt, and the program's work goes to these pools, one job each, so that a full one slows only
// its own kind of work. Each is a `DrawingThreadPool`: the leaving path waits for it.
enum class WorkPool {
    Drawing,  // element pictures drawn ahead of the views' paint (the raster cache)
    Pictures, // pictures decoded and scaled for the views and the image print screen
    Files,    // label files read, inserted pictures measured, dropped folders walked
    Clips,    // long clipboard texts decoded
    Print,    // print work: the printing system's calls, jobs, exports and their pieces (pages, deflating)
};

QThreadPool &workPool(WorkPool pool);

// Runs `work` on `pool` (one of the above, or a pool of one job's own) and gives its future.
template <class Work>
auto runOnPool(QThreadPool &pool, Work work)
{
    return QtConcurrent::run(&pool, std::move(work));
}

template <class Work>
auto runOnPool(WorkPool pool, Work work)
{
    return runOnPool(workPool(pool), std::move(work));
}
