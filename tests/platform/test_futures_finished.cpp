#include "platform/futures_finished.h"

#include "support/test_main.h"

#include <QException>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <atomic>
#include <stdexcept>

// Work drawn on a pool for an object, some of it raising what no caller catches (not an error of the label layer):
// the object's end waits for all of it and ends cleanly.
class TestFuturesFinished : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFutureIsWaitedForWhateverItRaised()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        QSemaphore raised;
        std::atomic<bool> lastEnded = false;
        QList<QFuture<void>> futures;
        futures.append(QtConcurrent::run(&pool, [&] {
            raised.release();
            throw std::logic_error("not a label error");
        }));
        futures.append(QtConcurrent::run(&pool, [] { throw std::bad_alloc(); }));
        // Still running after the others raised.
        futures.append(QtConcurrent::run(&pool, [&] {
            raised.acquire();
            lastEnded = true;
        }));
        // Waited for once by the step that failed: it raises there (Qt carries what is no QException wrapped).
        QVERIFY_THROWS_EXCEPTION(QUnhandledException, futures.first().waitForFinished());
        waitUntilEveryFutureFinished(futures);
        QVERIFY(lastEnded);
        for (const QFuture<void> &future : std::as_const(futures))
            QVERIFY(future.isFinished());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestFuturesFinished)
#include "test_futures_finished.moc"
