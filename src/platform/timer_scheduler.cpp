#include "platform/timer_scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

TimerScheduler *&installedTimers()
{
    static TimerScheduler *installed = nullptr;
    return installed;
}

} // namespace

TimerScheduler &programTimers()
{
    static QtTimerScheduler real;
    TimerScheduler *installed = installedTimers();
    return installed ? *installed : real;
}

qint64 QtTimerScheduler::nowMs() const
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

TimerScheduler::Ticket QtTimerScheduler::schedule(int delayMs, QObject *context, std::function<void()> call)
{
    const Ticket ticket = _nextTicket++;
    // Parented to the context, the timer dies with it and the call never runs.
    auto *timer = new QTimer(context ? context : QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &_connections, [this, ticket, timer, call = std::move(call)] {
        _timers.erase(ticket);
        timer->deleteLater();
        call();
    });
    QObject::connect(timer, &QObject::destroyed, &_connections, [this, ticket] { _timers.erase(ticket); });
    _timers.emplace(ticket, timer);
    timer->start(std::max(0, delayMs));
    return ticket;
}

void QtTimerScheduler::cancel(Ticket ticket)
{
    const auto found = _timers.find(ticket);
    if (found == _timers.end())
        return;
    QPointer<QObject> timer = found->second;
    _timers.erase(found);
    // Stopped now, deleted later: the timer is a child of its context, and a widget that restarts a timer while
    // Qt walks its children (showing them) must not lose a child under that walk.
    if (auto *qtTimer = qobject_cast<QTimer *>(timer.data())) {
        qtTimer->stop();
        qtTimer->deleteLater();
    }
}

TimerScheduler::Ticket FakeTimerScheduler::schedule(int delayMs, QObject *context, std::function<void()> call)
{
    const Ticket ticket = _nextTicket++;
    _entries.push_back({_nowMs + std::max(0, delayMs), ticket, context != nullptr, context, std::move(call)});
    return ticket;
}

void FakeTimerScheduler::cancel(Ticket ticket)
{
    std::erase_if(_entries, [ticket](const Entry &entry) { return entry.ticket == ticket; });
}

void FakeTimerScheduler::advance(qint64 ms)
{
    const qint64 target = _nowMs + std::max<qint64>(0, ms);
    for (;;) {
        // Earliest due first; among equal times, the one scheduled first.
        const auto next = std::min_element(_entries.begin(), _entries.end(), [](const Entry &a, const Entry &b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.ticket < b.ticket;
        });
        if (next == _entries.end() || next->dueMs > target)
            break;
        Entry entry = std::move(*next);
        _entries.erase(next);
        _nowMs = std::max(_nowMs, entry.dueMs);
        if (entry.hasContext && !entry.context)
            continue;
        entry.call();
    }
    _nowMs = target;
}

int FakeTimerScheduler::pendingCount() const
{
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [](const Entry &entry) { return !entry.hasContext || entry.context; }));
}

ScopedProgramTimers::ScopedProgramTimers(TimerScheduler &scheduler) : _previous(installedTimers())
{
    installedTimers() = &scheduler;
}

ScopedProgramTimers::~ScopedProgramTimers()
{
    installedTimers() = _previous;
}

void SingleShotTimer::start(int delayMs, std::function<void()> call)
{
    stop();
    _scheduler = &programTimers();
    _active = true;
    _ticket = _scheduler->schedule(delayMs, _owner, [this, call = std::move(call)] {
        _active = false;
        call();
    });
}

void SingleShotTimer::stop()
{
    // A scheduler swapped out since the start (a test's fake that has ended) holds nothing of ours.
    if (_active && _scheduler == &programTimers())
        _scheduler->cancel(_ticket);
    _active = false;
}
