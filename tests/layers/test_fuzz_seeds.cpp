// The shipped fuzz seeds stay small: libFuzzer takes its input limit from the largest seed, and one seed of
// megabytes makes every input that large and the fuzzers a hundred times slower.

#include "support/test_main.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

class TestFuzzSeeds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everySeedIsAtMost64KiB()
    {
        constexpr qint64 largestSeedBytes = 64 * 1024;
        QDirIterator seeds(QStringLiteral(QEMBRA_FUZZ_SEEDS), QDir::Files, QDirIterator::Subdirectories);
        int count = 0;
        while (seeds.hasNext()) {
            const QFileInfo seed(seeds.next());
            ++count;
            QVERIFY2(seed.size() <= largestSeedBytes,
                     qPrintable(QStringLiteral("%1 holds %2 bytes").arg(seed.filePath()).arg(seed.size())));
        }
        QVERIFY(count > 0);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestFuzzSeeds)
#include "test_fuzz_seeds.moc"
