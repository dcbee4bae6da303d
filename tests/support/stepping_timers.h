#pragma once

#include "platform/timer_scheduler.h"

#include <functional>

// The program's timers for the life of this object: fake timers stepped by the test, and a clock that moves on
// by a fixed step at every reading, so that each frame of a timed motion sees the same gap.
class SteppingClockTimers final : public TimerScheduler {
public:
    explicit SteppingClockTimers(qint64 stepMs) : _stepMs(stepMs) {}

    qint64 nowMs() const override { return _readMs += _stepMs; }
    Ticket schedule(int delayMs, QObject *context, std::function<void()> call) override
    {
        return _timers.schedule(delayMs, context, std::move(call));
    }
    void cancel(Ticket ticket) override { _timers.cancel(ticket); }

    void setStep(qint64 stepMs) { _stepMs = stepMs; }
    // Runs what falls due in the next `ms` of timer time.
    void advance(qint64 ms) { _timers.advance(ms); }
    // Steps the timers a millisecond at a time until `done` holds, for at most `limitMs`; whether it held.
    bool advanceUntil(const std::function<bool()> &done, qint64 limitMs = 5000)
    {
        for (qint64 ms = 0; !done(); ++ms) {
            if (ms >= limitMs)
                return false;
            _timers.advance(1);
        }
        return true;
    }

private:
    FakeTimerScheduler _timers;
    qint64 _stepMs;
    mutable qint64 _readMs = 0;
    ScopedProgramTimers _installed{*this};
};
