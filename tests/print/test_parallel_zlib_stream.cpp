/*
 * Checks ParallelZlibStream against zlib itself. One test adds byte runs of many lengths in calls
 * of many sizes, takes the stream from finish() and has zlib's uncompress turn it back into the
 * input. The other compares its size with a single compress2 run at the same level. The inputs
 * come from generators with fixed seeds, so a failure repeats with the same bytes.
 */
#include "print/parallel_zlib_stream.h"

#include "support/test_main.h"

#include <QRandomGenerator>
#include <QtTest>

#include <zlib.h>

namespace {

// Inflates a whole zlib stream; zlib checks the header, every block and the checksum on the way.
std::optional<QByteArray> inflated(const QByteArray &stream, qsizetype expectedSize)
{
    // At least one byte of room, so that an empty result still has a buffer to point to. A stream
    // holding more than the room gives an error and so nullopt.
    QByteArray out(std::max<qsizetype>(expectedSize, 1), Qt::Uninitialized);
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK)
        return std::nullopt;
    // uncompress has set `length` to the bytes it wrote; cutting to it keeps uninitialized bytes
    // out of the comparison.
    out.resize(qsizetype(length));
    return out;
}

// Repeating text with noise in it: deflate finds matches within and across pieces.
QByteArray textLike(qsizetype size)
{
    QByteArray bytes;
    QRandomGenerator random(7);
    while (bytes.size() < size)
        bytes += "Label " + QByteArray::number(random.bounded(1000)) + " of a shelf row; ";
    // The loop stops up to one phrase past `size`; the cut makes the length exact.
    return bytes.left(size);
}

// Evenly spread random bytes, in which deflate finds next to nothing to shorten.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

class ParallelZlibStreamTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inflatesToWhatWasAdded_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("addedAtOnce");
        // Bytes the stream was told to expect before the first was added; none when negative.
        QTest::addColumn<qlonglong>("prepared");
        constexpr qsizetype piece = 256 * 1024;
        QTest::newRow("nothing") << QByteArray() << 1 << -1LL;
        QTest::newRow("one byte") << QByteArray("x") << 1 << -1LL;
        QTest::newRow("one piece exactly") << textLike(piece) << 4096 << -1LL;
        QTest::newRow("a piece and a byte") << textLike(piece + 1) << 4096 << -1LL;
        // 10,485,883 bytes in calls of 9601: 1092 full ones and a last one of 1591. 9601 does not
        // divide 256 KiB, so calls straddle its multiples.
        QTest::newRow("many pieces, row by row") << textLike(40 * piece + 123) << 9601 << -1LL;
        QTest::newRow("many pieces at once") << textLike(40 * piece + 123) << 64 * 1024 * 1024 << -1LL;
        QTest::newRow("noise") << noise(3 * piece + 5) << 1000 << -1LL;
        QTest::newRow("white picture rows") << QByteArray(20 * piece, char(0xFF)) << 9601 << -1LL;
        QTest::newRow("prepared for what it gets") << textLike(40 * piece + 123) << 9601 << qlonglong(40 * piece + 123);
        QTest::newRow("prepared for far more") << QByteArray("x") << 1 << qlonglong(40 * piece);
        QTest::newRow("prepared for less") << textLike(5 * piece + 7) << 9601 << qlonglong(piece / 2);
        QTest::newRow("prepared for nothing") << textLike(piece + 1) << 4096 << 0LL;
    }

    void inflatesToWhatWasAdded()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, addedAtOnce);
        QFETCH(qlonglong, prepared);
        ParallelZlibStream stream(Z_BEST_SPEED, "png");
        if (prepared >= 0)
            stream.prepare(prepared);
        // Empty input skips the loop, so finish() is then called without a single add().
        for (qsizetype from = 0; from < input.size(); from += addedAtOnce)
            stream.add(input.constData() + from, std::min<qsizetype>(addedAtOnce, input.size() - from));
        const QByteArray deflated = stream.finish();
        QCOMPARE(inflated(deflated, input.size()), std::optional<QByteArray>(input));
    }

    // Each piece is primed with the bytes before it, so cutting costs next to nothing in size.
    void piecesCompressAboutAsWellAsOneDeflate()
    {
        const QByteArray input = textLike(8 * 1024 * 1024);
        ParallelZlibStream stream(Z_BEST_SPEED, "png");
        stream.add(input.constData(), input.size());
        const qsizetype pieces = stream.finish().size();
        // compressBound is the worst case, so compress2 cannot run out of room.
        QByteArray whole(qsizetype(compressBound(uLong(input.size()))), Qt::Uninitialized);
        uLongf wholeSize = uLongf(whole.size());
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(whole.data()), &wholeSize,
                           reinterpret_cast<const Bytef *>(input.constData()), uLong(input.size()), Z_BEST_SPEED),
                 Z_OK);
        QVERIFY2(double(pieces) <= 1.02 * double(wholeSize),
                 qPrintable(QStringLiteral("%1 against %2").arg(pieces).arg(wholeSize)));
    }
};

QEMBRA_TEST_GUILESS_MAIN(ParallelZlibStreamTest)
#include "test_parallel_zlib_stream.moc"
