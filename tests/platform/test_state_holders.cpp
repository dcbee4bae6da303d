/*
 * Checks the holders of observable state and the families that hand out one holder per key. A
 * StateHolder reports a change only when its value differs. A HolderFamily keeps its entries,
 * while the auto-released kinds drop a holder once nothing observes it. That release is not
 * immediate: it is checked on a later turn of the event loop, so the tests call nextTurn() between
 * ending an observation and expecting the holder to be gone.
 */
#include "platform/auto_released_family.h"
#include "platform/holder_family.h"
#include "platform/observable.h"

#include "support/test_main.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
struct Counter {
    int value = 0;
};

// Lets the queued release checks run.
void nextTurn()
{
    QCoreApplication::processEvents();
}
} // namespace

class TestStateHolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holderNotifiesOnlyOnRealChange()
    {
        StateHolder<QString> holder(QStringLiteral("a"));
        QSignalSpy spy(&holder, &ObservableBase::changed);
        // set() returns whether the value changed, and an equal value sends no signal.
        QVERIFY(!holder.set(QStringLiteral("a")));
        QCOMPARE(spy.count(), 0);
        QVERIFY(holder.set(QStringLiteral("b")));
        QVERIFY(!holder.set(QStringLiteral("b")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(holder.value(), QStringLiteral("b"));
    }

    void keptFamilyGivesOneHolderPerKey()
    {
        HolderFamily<QString, Counter> family;
        family.get(QStringLiteral("p1")).value = 5;
        QCOMPARE(family.get(QStringLiteral("p1")).value, 5);
        // The second key is a separately built string with the same content, so equal addresses
        // show that keys are matched by content.
        QCOMPARE(&family.get(QStringLiteral("p1")), &family.get(QString::fromLatin1("p1")));
        QCOMPARE(family.get(QStringLiteral("p2")).value, 0);
    }

    void autoReleasedFamilyGivesOneHolderPerKeyWhileAlive()
    {
        AutoReleasedFamily<QString, StateHolder<int>> family;
        // Holding `first` keeps its memory in use, so the address comparisons below cannot be
        // misled by a released holder's address being used again.
        const auto first = family.read(QStringLiteral("p1"));
        QCOMPARE(family.read(QStringLiteral("p1")).get(), first.get());
        QVERIFY(family.read(QStringLiteral("p2")).get() != first.get());
    }

    void readAloneDoesNotKeepAlive()
    {
        AutoReleasedFamily<QString, StateHolder<int>> family;
        family.read(QStringLiteral("p1"))->set(7);
        // No turn has passed since the read above, so the holder is still there with its 7.
        QCOMPARE(family.read(QStringLiteral("p1"))->value(), 7);
        nextTurn();
        QVERIFY(!family.isAlive(QStringLiteral("p1")));
        // Reading after the release builds a new holder, which starts at 0 and no longer knows the
        // 7.
        QCOMPARE(family.read(QStringLiteral("p1"))->value(), 0);
    }

    void observedHolderLivesUntilLastObservationEnds()
    {
        AutoReleasedFamily<QString, StateHolder<int>> family;
        QObject context;
        int notified = 0;
        Observation first = family.observe(QStringLiteral("p1"), &context, [&] { ++notified; });
        Observation second = family.observe(QStringLiteral("p1"), &context, [&] { ++notified; });
        family.read(QStringLiteral("p1"))->set(3);
        // One change to the shared holder calls both observers once each, making 2.
        QCOMPARE(notified, 2);
        nextTurn();
        QVERIFY(family.isAlive(QStringLiteral("p1")));

        // Assigning an empty Observation ends the one held before; the second still keeps the
        // holder alive.
        first = Observation();
        nextTurn();
        QVERIFY(family.isAlive(QStringLiteral("p1")));

        Observation moved = std::move(second);
        // Moving hands the hold over without ending it: the source turns inactive and the holder
        // survives the next turn.
        QVERIFY(!second.isActive());
        nextTurn();
        QVERIFY(family.isAlive(QStringLiteral("p1")));

        moved = Observation();
        QVERIFY(family.isAlive(QStringLiteral("p1"))); // released only at the next turn
        nextTurn();
        QVERIFY(!family.isAlive(QStringLiteral("p1")));
        // This read builds a new holder for the key, so its change has no observers and the count
        // stays at 2.
        family.read(QStringLiteral("p1"))->set(4);
        QCOMPARE(notified, 2); // the ended observations heard nothing more
    }

    void observingAgainBeforeTheNextTurnKeepsTheHolder()
    {
        AutoReleasedFamily<QString, StateHolder<int>> family;
        QObject context;
        auto holder = family.read(QStringLiteral("p1"));
        holder->set(9);
        // The read above may already have queued a release check; an observation that starts
        // before the check runs has to make it leave the holder in place, with its 9.
        Observation observation = family.observe(QStringLiteral("p1"), &context, [] {});
        nextTurn();
        QCOMPARE(family.read(QStringLiteral("p1")).get(), holder.get());
        QCOMPARE(family.read(QStringLiteral("p1"))->value(), 9);
    }

    void singleHolderIsReleasedAndRebuilt()
    {
        // The factory starts at 1 and the test sets 2, so reading 1 at the end proves that the
        // holder was built anew.
        AutoReleasedHolder<StateHolder<int>> single([] { return std::make_shared<StateHolder<int>>(1); });
        QObject context;
        {
            Observation observation = single.observe(&context, [] {});
            single.read()->set(2);
            nextTurn();
            QCOMPARE(single.read()->value(), 2);
        }
        // The observation ended with the block above; this turn carries out the release.
        nextTurn();
        QVERIFY(!single.isAlive());
        QCOMPARE(single.read()->value(), 1);
    }

    void observationOutlivingItsFamilyEndsQuietly()
    {
        QObject context;
        Observation observation;
        {
            AutoReleasedFamily<QString, StateHolder<int>> family;
            observation = family.observe(QStringLiteral("p1"), &context, [] {});
        }
        // The family is already destroyed here, so ending the observation must not reach back into
        // it, and neither may a check still queued for the next turn.
        observation = Observation();
        nextTurn();
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestStateHolders)
#include "test_state_holders.moc"
