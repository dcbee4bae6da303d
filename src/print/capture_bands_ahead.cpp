#include "print/capture_bands_ahead.h"

#include "platform/drawing_threads.h"
#include "platform/futures_finished.h"
#include "platform/work_pools.h"
#include "print/layout_only_device.h"

#include <QFuture>
#include <QPromise>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Bands drawn on worker threads while the one before them is written; each thread that draws text loads its
// own font engines, one at a time, so a few threads do better than many.
constexpr int kBandsDrawnAhead = 3;

// The threads that draw bands ahead, the same few for every capture of the process: each thread that draws
// text loads its own font engines and glyphs, which bands drawn on whichever thread of the global pool was
// free (most of them busy deflating) loaded anew on nearly every one of its threads. They stay when idle:
// threads ended after the pool's default half minute left the next export to load everything again. The pool
// belongs to no object: the first capture of the process may run on any thread. Its threads end when the program
// leaves, before the application goes.
class BandThreads : public DrawingThreadPool {
public:
    BandThreads()
    {
        setMaxThreadCount(kBandsDrawnAhead);
        setExpiryTimeout(-1);
    }
};

QThreadPool &bandThreads()
{
    static BandThreads threads;
    return threads;
}

// Worker threads draw every band; this thread hands them on in order, and takes its writer's memory while
// the first is drawn. In a first export each drawing thread takes fresh memory and loads its own font
// engines before its first band is done: this thread drawing the first band as well put that wait in front
// of all the writing.
//
// Turn 0 ends when this thread has registered the label's families; turn i + 1 when the band i has been laid
// out, for a thread's first band. Qt loads each thread's font engines under one lock: threads loading theirs
// side by side all end late, while one after another in band order the first band is ready soonest.
class BandsDrawnAhead {
public:
    explicit BandsDrawnAhead(const LabelCaptureBands &bands)
        : _bands(bands),
          _count(bands.count()),
          _ahead(std::min(_count - 1, std::clamp(QThread::idealThreadCount() - 1, 1, kBandsDrawnAhead))),
          _turns(_ahead + 2),
          _drawing(_count)
    {
        for (int slot = 0; slot <= _ahead; ++slot)
            _ring.append(bands.newBand());
        for (QPromise<void> &turn : _turns) {
            turn.start();
            _turnsEnded.append(turn.future());
        }
    }

    // Bands still being drawn read this object: they are waited for however the capture ends (a band that raised
    // raises again when waited for), after letting them past every turn.
    ~BandsDrawnAhead()
    {
        for (QPromise<void> &turn : _turns)
            turn.finish();
        waitUntilEveryFutureFinished(_drawing);
    }

    BandsDrawnAhead(const BandsDrawnAhead &) = delete;
    BandsDrawnAhead &operator=(const BandsDrawnAhead &) = delete;

    void run(const CaptureBandSink &sink, const std::function<void()> &beforeFirstBand)
    {
        for (int index = 0; index <= _ahead; ++index)
            _start(index);
        beforeFirstBand();
        _turns[0].finish();
        if (sink.prepare)
            sink.prepare();
        for (int index = 0; index < _count; ++index) {
            _drawing[index].waitForFinished();
            _bands.handOn(_ring[index % _ring.size()], index, sink);
            _start(index + _ahead + 1);
        }
    }

private:
    void _start(int index)
    {
        if (index >= _count)
            return;
        const int turn = std::min(index, _ahead + 1);
        _drawing[index] = runOnPool(bandThreads(), [this, index, turn, myTurn = _turnsEnded[turn]] {
            _draw(index, turn, myTurn);
        });
    }

    void _draw(int index, int turn, QFuture<void> myTurn)
    {
        QImage &band = _ring[index % _ring.size()];
        // A thread's first band: its font engines load as the band's text is laid out, while another thread
        // takes the band's memory.
        thread_local bool drawnBefore = false;
        if (!std::exchange(drawnBefore, true)) {
            QFuture<void> cleared = runOnPool(WorkPool::Print, [&band] { LabelCaptureBands::clear(band); });
            const auto waitCleared = qScopeGuard([&] { cleared.waitForFinished(); });
            const auto endTurn = qScopeGuard([&] { _endTurnAfter(turn); });
            myTurn.waitForFinished();
            LayoutOnlyDevice layout(band.size());
            _bands.paint(layout, index);
        } else {
            LabelCaptureBands::clear(band);
            myTurn.waitForFinished();
            _endTurnAfter(turn);
        }
        _bands.paint(band, index);
    }

    void _endTurnAfter(int turn)
    {
        if (turn <= _ahead)
            _turns[turn + 1].finish();
    }

    const LabelCaptureBands &_bands;
    const int _count;
    const int _ahead;
    QList<QImage> _ring;
    std::vector<QPromise<void>> _turns;
    QList<QFuture<void>> _turnsEnded;
    QList<QFuture<void>> _drawing;
};

} // namespace

void paintCaptureBandsAhead(const LabelCaptureBands &bands, const CaptureBandSink &sink,
                            const std::function<void()> &beforeFirstBand)
{
    BandsDrawnAhead(bands).run(sink, beforeFirstBand);
}
