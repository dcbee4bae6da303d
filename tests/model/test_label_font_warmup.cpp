/*
 * Checks the loading of editor fonts by key, where each key has one load whose future all callers
 * share. The reader function is passed in, so the tests can count reads, make them fail or forbid
 * them. The last test uses the shared instance with a real shipped font.
 */
#include "model/label_font_warmup.h"

#include "support/test_main.h"

#include <QtTest>

#include <atomic>

class TestLabelFontWarmup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unknownKeysFinishAtOnce()
    {
        // The reader throws, so a key that wrongly led to a read would show up. Unknown and empty
        // keys give a future that is already finished.
        LabelEditorFontWarmup warmup([](const QString &) -> QByteArray { throw std::logic_error("must not read"); });
        QVERIFY(warmup.ensure("nsimsun").isFinished());
        QVERIFY(warmup.ensure("").isFinished());
    }

    void oneSharedLoadPerKey()
    {
        // Atomic because the reader may run on another thread. Declared before the warmup, so it
        // outlives the object whose reader refers to it.
        std::atomic<int> reads = 0;
        LabelEditorFontWarmup warmup([&reads](const QString &file) {
            ++reads;
            return LabelEditorFontWarmup::readFontAssetFile(file);
        });
        QFuture<void> first = warmup.ensure("kaiti");
        QFuture<void> second = warmup.ensure("kaiti");
        // QTRY_VERIFY keeps the event loop running while it waits, which a plain blocking wait
        // would not do.
        QTRY_VERIFY(first.isFinished() && second.isFinished());
        // Rethrows an error stored in the future, so a failed load ends the test here; isFinished
        // alone is also true after a failure.
        first.waitForFinished();
        QCOMPARE(reads.load(), 1);
        QVERIFY(warmup.ensure("kaiti").isFinished());
        QCOMPARE(reads.load(), 1);
    }

    void aFailedLoadStaysFailed()
    {
        std::atomic<int> reads = 0;
        LabelEditorFontWarmup warmup([&reads](const QString &) {
            ++reads;
            // Empty bytes count as a failed load.
            return QByteArray();
        });
        QFuture<void> failed = warmup.ensure("fangsong");
        QTRY_VERIFY(failed.isFinished());
        QVERIFY_THROWS_EXCEPTION(LabelFontWarmupError, failed.waitForFinished());
        // The failure is kept for the key: the second call gets a finished future with the same
        // error type, and the read count stays at 1.
        QFuture<void> again = warmup.ensure("fangsong");
        QVERIFY(again.isFinished());
        QVERIFY_THROWS_EXCEPTION(LabelFontWarmupError, again.waitForFinished());
        QCOMPARE(reads.load(), 1);
    }

    void theSharedInstanceWarmsUpAShippedFont()
    {
        QFuture<void> warm = LabelEditorFontWarmup::instance().ensure("microsoft_yahei");
        QTRY_VERIFY(warm.isFinished());
        warm.waitForFinished();
    }
};

QEMBRA_TEST_MAIN(TestLabelFontWarmup)
#include "test_label_font_warmup.moc"
