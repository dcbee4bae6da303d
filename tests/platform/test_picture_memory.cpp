#include "platform/picture_memory.h"

#include "support/test_main.h"

#include <QByteArray>
#include <QtTest>

class PictureMemoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mappingForWritingKeepsWhatTheBufferHolds_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::newRow("nothing") << 5 << 0;
        QTest::newRow("within one page") << 100 << 300;
        QTest::newRow("across pages, neither end on a page") << 4000 << 3 * 4096 + 17;
        QTest::newRow("a picture band") << 0 << 2731 * 264 * 4;
    }

    // Only the part of the buffer asked for is mapped, and memory already written keeps its bytes.
    void mappingForWritingKeepsWhatTheBufferHolds()
    {
        QFETCH(int, offset);
        QFETCH(int, length);
        QByteArray buffer(offset + length + 8192, Qt::Uninitialized);
        for (qsizetype i = 0; i < buffer.size(); ++i)
            buffer[i] = char(i * 7 + 3);
        const QByteArray before = buffer;
        mapPictureMemoryForWriting(buffer.data() + offset, length);
        QCOMPARE(buffer, before);
    }

    // Fresh memory mapped before anything is written can be written and read back like any other.
    void freshMemoryMappedForWritingTakesWrites()
    {
        constexpr qsizetype bytes = 8 * 1024 * 1024;
        QByteArray fresh;
        fresh.reserve(bytes);
        mapPictureMemoryForWriting(fresh.data(), bytes);
        fresh.fill('\x5a', bytes);
        QCOMPARE(fresh.count('\x5a'), bytes);
    }
};

QEMBRA_TEST_GUILESS_MAIN(PictureMemoryTest)
#include "test_picture_memory.moc"
