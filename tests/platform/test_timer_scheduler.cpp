/*
 * Checks delayed calls, both on a fake clock that tests move by hand and on the Qt event loop. A
 * SingleShotTimer names no scheduler itself: it goes through programTimers(), which
 * ScopedProgramTimers swaps for the length of a scope. A test that wants fake time therefore
 * installs the fake before it starts a timer, then moves time with advance(). Calls can be tied to
 * a context object and are dropped when it dies.
 */
#include "platform/timer_scheduler.h"

#include "support/test_main.h"

#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// A child that restarts its parent's timer whenever it is resized, as a bar re-checks its layout.
class RestartingChild : public QWidget {
public:
    RestartingChild(QWidget *parent, SingleShotTimer &timer) : QWidget(parent), _timer(timer) {}

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Restarting cancels the call still waiting and schedules a new one, here in the middle of
        // Qt's delivery of the resize.
        _timer.start(0, [] {});
    }

private:
    SingleShotTimer &_timer;
};

} // namespace

class TestTimerScheduler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fakeRunsDueCallsInOrderOfTheirTime()
    {
        FakeTimerScheduler timers;
        QStringList ran;
        timers.schedule(300, nullptr, [&] { ran << QStringLiteral("300"); });
        timers.schedule(100, nullptr, [&] {
            ran << QStringLiteral("100@") + QString::number(timers.nowMs());
            // Scheduled on the way: falls due within the same step.
            timers.schedule(0, nullptr, [&] { ran << QStringLiteral("chained@") + QString::number(timers.nowMs()); });
        });
        timers.schedule(100, nullptr, [&] { ran << QStringLiteral("100 second"); });

        // Advancing to 299 runs both calls due at 100 in the order they were scheduled. The
        // chained one is due at 100 + 0 and was scheduled last, so it follows them. While a call
        // runs, the clock shows its due time, 100, and not the target 299.
        timers.advance(299);
        QCOMPARE(ran, (QStringList{"100@100", "100 second", "chained@100"}));
        QCOMPARE(timers.nowMs(), qint64(299));
        QCOMPARE(timers.pendingCount(), 1);
        // 299 + 1 reaches 300 exactly, and a call is due at its time, not only after it.
        timers.advance(1);
        QCOMPARE(ran.last(), QStringLiteral("300"));
        QCOMPARE(timers.pendingCount(), 0);
    }

    void fakeDropsCancelledCallsAndThoseOfDeadContexts()
    {
        FakeTimerScheduler timers;
        int ran = 0;
        auto context = std::make_unique<QObject>();
        timers.schedule(10, context.get(), [&] { ++ran; });
        const auto cancelled = timers.schedule(10, nullptr, [&] { ++ran; });
        timers.cancel(cancelled);
        // Cancelling an id with no waiting call behind it has no effect.
        timers.cancel(999);
        context.reset();
        // Both calls leave the pending count at once, before time moves.
        QCOMPARE(timers.pendingCount(), 0);
        timers.advance(50);
        QCOMPARE(ran, 0);
    }

    void singleShotRestartsStopsAndDiesWithItsOwner()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        QCOMPARE(&programTimers(), static_cast<TimerScheduler *>(&timers));

        QObject owner;
        int fired = 0;
        SingleShotTimer debounce(&owner);
        debounce.start(200, [&] { ++fired; });
        // The first call was due at 200. Restarting at 150 moves it to 350, so nothing fires up to
        // 349 (150 + 199), and the next millisecond fires it once.
        timers.advance(150);
        debounce.start(200, [&] { ++fired; }); // restarted: the first call never runs
        QVERIFY(debounce.isActive());
        timers.advance(199);
        QCOMPARE(fired, 0);
        timers.advance(1);
        QCOMPARE(fired, 1);
        QVERIFY(!debounce.isActive());

        debounce.start(10, [&] { ++fired; });
        debounce.stop();
        timers.advance(20);
        QCOMPARE(fired, 1);

        {
            // Leaving the block destroys this timer while its call waits, which drops the call
            // although the owner lives on.
            SingleShotTimer gone(&owner);
            gone.start(10, [&] { ++fired; });
        }
        timers.advance(20);
        QCOMPARE(fired, 1);
    }

    void scopedInstallPutsThePreviousSchedulerBack()
    {
        TimerScheduler *real = &programTimers();
        {
            FakeTimerScheduler timers;
            ScopedProgramTimers installed(timers);
            QVERIFY(&programTimers() != real);
        }
        QCOMPARE(&programTimers(), real);
    }

    void qtSchedulerRunsOnTheEventLoopUnlessCancelledOrItsContextDies()
    {
        QtTimerScheduler timers;
        const qint64 before = timers.nowMs();
        bool ran = false;
        bool cancelledRan = false;
        bool deadRan = false;
        auto context = std::make_unique<QObject>();
        timers.schedule(0, nullptr, [&] { ran = true; });
        timers.cancel(timers.schedule(0, nullptr, [&] { cancelledRan = true; }));
        timers.schedule(0, context.get(), [&] { deadRan = true; });
        // The context dies before the event loop has had a turn, so its call is still waiting and
        // has to be dropped.
        context.reset();
        QVERIFY(!ran); // never inline
        QTRY_VERIFY(ran);
        // One more pass gives a call that was wrongly kept the chance to run before the flags are
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!cancelledRan);
        QVERIFY(!deadRan);
        QVERIFY(timers.nowMs() >= before);
    }

    void qtSchedulerRestartsSafelyWhileAParentShowsItsChildren()
    {
        QWidget parent;
        SingleShotTimer timer(&parent);
        auto *child = new RestartingChild(&parent, timer);
        // The waiting timer is the parent's child after `child`; showing the parent resizes `child` first,
        // which cancels that timer while Qt still walks the parent's children.
        timer.start(1000, [] {});
        // The child is still hidden, so Qt holds its resize event back until the parent is shown.
        child->resize(20, 20);
        parent.show();
        // The restart during show() left a call with delay 0 waiting; it cannot run before the
        // event loop does, on the next line.
        QVERIFY(timer.isActive());
        QCoreApplication::processEvents();
    }
};

QEMBRA_TEST_MAIN(TestTimerScheduler)
#include "test_timer_scheduler.moc"
