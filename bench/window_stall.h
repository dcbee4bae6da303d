#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

// The longest time the window's thread left a 10 ms timer waiting while the meter runs: the gap between two ticks
// less the 10 ms. `onTick` runs at every tick (a meter of memory, say).
class WindowStall {
public:
    explicit WindowStall(std::function<void()> onTick = {}) : _onTick(std::move(onTick))
    {
        _ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_ticks, &QTimer::timeout, [this] {
            _longestGap = std::max(_longestGap, _sinceTick.restart());
            if (_onTick)
                _onTick();
        });
        _sinceTick.start();
        _ticks.start(10);
    }

    void stop() { _ticks.stop(); }
    qint64 longestMs() const { return std::max<qint64>(0, _longestGap - 10); }

private:
    std::function<void()> _onTick;
    QTimer _ticks;
    QElapsedTimer _sinceTick;
    qint64 _longestGap = 0;
};

// Runs the event loop until `done` or the timeout.
inline void waitForEvents(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the event loop for `ms`.
inline void settleEvents(int ms)
{
    waitForEvents([] { return false; }, ms);
}
