#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

// Where the program's own timers read monotonic time and wait. The real scheduler runs on Qt's timers;
// tests install the fake, which steps time by hand, so no test waits for real.
class TimerScheduler {
public:
    using Ticket = quint64;

    virtual ~TimerScheduler() = default;
    // Milliseconds on a monotonic clock; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    // Calls `call` once after `delayMs` unless `context` is destroyed or the ticket cancelled first. A delay
    // of 0 runs after what the event loop already holds (the next frame). A null context lives for ever.
    virtual Ticket schedule(int delayMs, QObject *context, std::function<void()> call) = 0;
    // Cancelling a ticket that has run or is unknown does nothing.
    virtual void cancel(Ticket ticket) = 0;
};

// The scheduler the program runs on: the Qt one unless a test installed another.
TimerScheduler &programTimers();

class QtTimerScheduler final : public TimerScheduler {
public:
    qint64 nowMs() const override;
    Ticket schedule(int delayMs, QObject *context, std::function<void()> call) override;
    void cancel(Ticket ticket) override;

private:
    std::map<Ticket, QPointer<QObject>> _timers;
    Ticket _nextTicket = 1;
    // Context of the timers' connections: destroyed first, so no timer reaches a scheduler that is gone.
    QObject _connections;
};

class FakeTimerScheduler final : public TimerScheduler {
public:
    qint64 nowMs() const override { return _nowMs; }
    Ticket schedule(int delayMs, QObject *context, std::function<void()> call) override;
    void cancel(Ticket ticket) override;

    // Moves time on by `ms`, running every call that falls due on the way in order of its due time (calls
    // scheduled meanwhile included, so a chain of zero delays runs through).
    void advance(qint64 ms);
    // The calls still waiting (a cancelled or dead-context call is not counted).
    int pendingCount() const;

private:
    struct Entry {
        qint64 dueMs;
        Ticket ticket;
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    qint64 _nowMs = 0;
    Ticket _nextTicket = 1;
    std::vector<Entry> _entries;
};

// Installs a scheduler for the program for the lifetime of this object, then puts the previous one back.
class ScopedProgramTimers {
public:
    explicit ScopedProgramTimers(TimerScheduler &scheduler);
    ~ScopedProgramTimers();
    ScopedProgramTimers(const ScopedProgramTimers &) = delete;
    ScopedProgramTimers &operator=(const ScopedProgramTimers &) = delete;

private:
    TimerScheduler *_previous;
};

// One restartable single shot of an owner on the program's timers: starting again replaces the waiting
// call; it is cancelled when stopped or destroyed, and never runs after its owner is gone.
class SingleShotTimer {
public:
    explicit SingleShotTimer(QObject *owner) : _owner(owner) {}
    ~SingleShotTimer() { stop(); }
    SingleShotTimer(const SingleShotTimer &) = delete;
    SingleShotTimer &operator=(const SingleShotTimer &) = delete;

    void start(int delayMs, std::function<void()> call);
    void stop();
    bool isActive() const { return _active; }

private:
    QObject *_owner;
    TimerScheduler *_scheduler = nullptr;
    TimerScheduler::Ticket _ticket = 0;
    bool _active = false;
};
