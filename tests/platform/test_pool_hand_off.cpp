#include "platform/pool_hand_off.h"

#include "support/test_main.h"

#include <QThread>
#include <QtTest>

class TestPoolHandOff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Work that ends at once on every thread of a pool, as pictures do that fail as soon as they are read: each
    // result reaches its receiver exactly once, on the receiver's thread, and its future answers with it too.
    void eachResultIsHandedOnOnce()
    {
        constexpr int works = 200'000;
        QThreadPool pool;
        QList<int> received(works, 0);
        bool onReceiverThread = true;
        QList<QFuture<int>> answers;
        answers.reserve(works);
        for (int work = 0; work < works; ++work)
            answers.append(runOnPoolHandingOn(pool, [work] { return work; }, this, [&](const QFuture<int> &made) {
                ++received[made.result()];
                onReceiverThread = onReceiverThread && QThread::currentThread() == thread();
            }));
        // Each worker posts its result before it ends: once they have all ended, every result is here.
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(received, QList<int>(works, 1));
        QVERIFY(onReceiverThread);
        for (int work = 0; work < works; ++work)
            QCOMPARE(answers[work].result(), work);
    }

    // A receiver that is gone when the result arrives (a closed dialog, a deleted tab) is not called; the future
    // still answers.
    void aReceiverGoneIsNotCalled()
    {
        QThreadPool pool;
        auto receiver = std::make_unique<QObject>();
        bool called = false;
        const QFuture<int> answer = runOnPoolHandingOn(pool, [] { return 7; }, receiver.get(),
                                                     [&](const QFuture<int> &) { called = true; });
        pool.waitForDone();
        receiver.reset();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!called);
        QCOMPARE(answer.result(), 7);
    }
};

QEMBRA_TEST_MAIN(TestPoolHandOff)
#include "test_pool_hand_off.moc"
