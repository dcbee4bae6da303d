/*
 * Checks how arrow keys nudge the selection: one half-millimetre step at the press, then steady
 * movement while the key stays down. Each test builds a hold whose callbacks record the nudges and
 * answer from the fixture's fields, feeds it key events directly, and lets fake time pass. Because
 * the callbacks read those fields at every call, a test can change the answer or the text focus in
 * the middle of a hold. init() restores the fields and creates the timers before a hold exists;
 * cleanup() drops them after the test's own hold is gone.
 */
#include "app/arrow_nudge_hold.h"
#include "support/stepping_timers.h"
#include "support/test_main.h"

#include <QKeyEvent>
#include <QPointF>
#include <QtTest>

// Drives the hold with key events and fake timers whose clock moves on by a fixed step at every reading.
class TestArrowNudgeHold : public QObject {
    Q_OBJECT
private:
    QList<QPointF> _nudges;
    // Three states: true accepts the nudge, false refuses it, and no value stands for no label tab
    // in front.
    std::optional<bool> _answer = true;
    bool _textFocused = false;
    int _refocused = 0;
    std::unique_ptr<SteppingClockTimers> _timers;

    // The callbacks capture this fixture, so the hold must not outlive it. A nudge is recorded
    // before it is answered, so refused ones count in _nudges too.
    std::unique_ptr<ArrowNudgeHold> makeHold()
    {
        auto hold = std::make_unique<ArrowNudgeHold>(
            [this](double dx, double dy) {
                _nudges.append({dx, dy});
                return _answer;
            },
            [this] { return _textFocused; }, [this] { ++_refocused; });
        return hold;
    }

    static bool press(ArrowNudgeHold &hold, int key, bool repeat = false)
    {
        return hold.handleKey(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat));
    }
    static bool release(ArrowNudgeHold &hold, int key)
    {
        return hold.handleKey(QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }

private Q_SLOTS:
    void init()
    {
        _nudges.clear();
        _answer = true;
        _textFocused = false;
        _refocused = 0;
        // 100 ms between two clock readings makes a tick's movement 15 mm/s × 0.1 s = 1.5 mm.
        _timers = std::make_unique<SteppingClockTimers>(100);
    }
    void cleanup() { _timers.reset(); }

    void pressMovesHalfAMillimetreEachWay_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPointF>("step");
        QTest::newRow("left") << int(Qt::Key_Left) << QPointF(-0.5, 0);
        QTest::newRow("right") << int(Qt::Key_Right) << QPointF(0.5, 0);
        QTest::newRow("up") << int(Qt::Key_Up) << QPointF(0, -0.5);
        QTest::newRow("down") << int(Qt::Key_Down) << QPointF(0, 0.5);
    }

    void pressMovesHalfAMillimetreEachWay()
    {
        QFETCH(int, key);
        QFETCH(QPointF, step);
        auto hold = makeHold();
        QVERIFY(press(*hold, key));
        QVERIFY(release(*hold, key));
        QCOMPARE(_nudges, QList<QPointF>{step});
        // Goes past the delay after the release: a hold still pending would add a second nudge
        // here.
        _timers->advance(ArrowNudgeHold::holdDelayMs + 100);
        QCOMPARE(_nudges.size(), 1);
        QCOMPARE(_refocused, 1);
    }

    void heldKeyMovesAtFifteenMillimetresPerSecond()
    {
        auto hold = makeHold();
        QVERIFY(press(*hold, Qt::Key_Right));
        QVERIFY(!press(*hold, Qt::Key_Right, true)); // auto-repeat is never acted on
        _timers->advance(ArrowNudgeHold::holdDelayMs - 100);
        QVERIFY(!hold->isMoving());
        // Five nudges are the press's own step and four from ticks.
        QVERIFY(_timers->advanceUntil([&] { return _nudges.size() >= 5; }));
        QVERIFY(release(*hold, Qt::Key_Right));
        QVERIFY(!hold->isMoving());
        QCOMPARE(_nudges.first(), QPointF(0.5, 0));
        // The first tick only takes the time; every later one moves 15 mm/s × 0.1 s.
        for (qsizetype i = 1; i < _nudges.size(); ++i)
            QCOMPARE(_nudges.at(i), QPointF(1.5, 0));
    }

    void longFrameGapMovesOneFrame()
    {
        // Half a second between ticks would be 7.5 mm at full speed; the hold moves one sixtieth
        // of a second instead, 0.25 mm, so a stall causes no jump.
        _timers->setStep(500);
        auto hold = makeHold();
        QVERIFY(press(*hold, Qt::Key_Left));
        QVERIFY(_timers->advanceUntil([&] { return _nudges.size() >= 3; }));
        release(*hold, Qt::Key_Left);
        QCOMPARE(_nudges.at(1), QPointF(-15.0 / 60.0, 0));
    }

    void twoKeysMoveDiagonally()
    {
        auto hold = makeHold();
        QVERIFY(press(*hold, Qt::Key_Down));
        QVERIFY(press(*hold, Qt::Key_Right));
        // Indexes 0 and 1 are the single steps of the two presses; from index 2 on, ticks move
        // both axes at once.
        QVERIFY(_timers->advanceUntil([&] { return _nudges.size() >= 4; }));
        release(*hold, Qt::Key_Down);
        release(*hold, Qt::Key_Right);
        QCOMPARE(_nudges.at(3), QPointF(1.5, 1.5));
    }

    void oppositeKeysStopTheHold()
    {
        auto hold = makeHold();
        QVERIFY(press(*hold, Qt::Key_Left));
        QVERIFY(_timers->advanceUntil([&] { return hold->isMoving(); }));
        // The second key still makes its own step, but the directions then cancel out, so the hold
        // ends without another nudge.
        QVERIFY(press(*hold, Qt::Key_Right));
        QCOMPARE(_nudges.last(), QPointF(0.5, 0));
        const qsizetype count = _nudges.size();
        QVERIFY(_timers->advanceUntil([&] { return !hold->isMoving(); }));
        QCOMPARE(_nudges.size(), count);
    }

    void textFieldKeepsTheArrows()
    {
        _textFocused = true;
        auto hold = makeHold();
        QVERIFY(!press(*hold, Qt::Key_Right));
        // Here the release is left unhandled as well, unlike a release outside a text field.
        QVERIFY(!release(*hold, Qt::Key_Right));
        QVERIFY(_nudges.isEmpty());
    }

    void focusEnteringATextFieldStopsTheHold()
    {
        auto hold = makeHold();
        QVERIFY(press(*hold, Qt::Key_Up));
        QVERIFY(_timers->advanceUntil([&] { return hold->isMoving(); }));
        // No key event comes with this change, so the hold has to notice it while time passes.
        _textFocused = true;
        QVERIFY(_timers->advanceUntil([&] { return !hold->isMoving(); }));
    }

    void refusedNudgeIsNotHandledAndDoesNotHold()
    {
        _answer = false;
        auto hold = makeHold();
        QVERIFY(!press(*hold, Qt::Key_Right));
        _answer = std::nullopt; // no label tab
        QVERIFY(!press(*hold, Qt::Key_Right));
        QVERIFY(release(*hold, Qt::Key_Right)); // a release is always handled
        _timers->advance(ArrowNudgeHold::holdDelayMs + 100);
        QVERIFY(!hold->isMoving());
        // One attempt for each press, none from a timer.
        QCOMPARE(_nudges.size(), 2);
    }

    void leavingTheLabelTabStopsTheHold()
    {
        auto hold = makeHold();
        QVERIFY(press(*hold, Qt::Key_Right));
        QVERIFY(_timers->advanceUntil([&] { return hold->isMoving(); }));
        // The press was accepted; only a later nudge, made by a tick, gets this answer and ends
        // the movement.
        _answer = std::nullopt;
        QVERIFY(_timers->advanceUntil([&] { return !hold->isMoving(); }));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestArrowNudgeHold)
#include "test_arrow_nudge_hold.moc"
