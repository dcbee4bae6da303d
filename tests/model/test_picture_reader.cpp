// Reading a picture never reaches outside it: an SVG draws itself alone, whatever files and addresses it
// names, and nothing but a regular file is opened, so that no picture can keep a reader waiting.

#include "model/picture_reader.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>

Q_DECLARE_METATYPE(PictureReadFault)

namespace {

// A 40 × 40 SVG, green all over, with what it names drawn into its top left quarter.
QByteArray svgNaming(const QString &reference, const QByteArray &extra = {})
{
    return extra
           + R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="40" )"
             R"(height="40"><rect width="40" height="40" fill="#00ff00"/><image xlink:href=")"
           + reference.toUtf8() + R"(" x="0" y="0" width="20" height="20"/></svg>)";
}

QByteArray gzipped(const QByteArray &plain)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray packed(int(deflateBound(&stream, uLong(plain.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

} // namespace

class TestPictureReader : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;
    QString _fifo;
    QString _redPicture;

    QString written(const QString &name, const QByteArray &content)
    {
        QFile file(_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }

    // Reads on a worker, so that a reader that waits on the FIFO fails the test instead of holding it: the FIFO
    // is then opened for writing, which lets the reader go.
    QImage readWithin(const QString &filePath, const QByteArray &bytes)
    {
        QFuture<QImage> reading =
            QtConcurrent::run([filePath, bytes] { return PictureReader(filePath, bytes).read(); });
        if (!QTest::qWaitFor([&] { return reading.isFinished(); }, 10'000)) {
            ::close(::open(QFile::encodeName(_fifo).constData(), O_WRONLY | O_NONBLOCK));
            reading.waitForFinished();
            QTest::qFail("the reader waited on the FIFO", __FILE__, __LINE__);
            return {};
        }
        return reading.result();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_folder.isValid());
        _fifo = _folder.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(_fifo).constData(), 0600), 0);
        _redPicture = written(QStringLiteral("red.png"), pngOfColour(QSize(8, 8), Qt::red));
        QVERIFY(!_redPicture.isEmpty());
    }

    void anSvgDrawsItselfAlone_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("corner");
        const auto row = [](const char *name, const QString &file, const QByteArray &bytes, bool corner) {
            QTest::newRow(name) << file << bytes << corner;
        };
        row("naming a FIFO", {}, svgNaming(_fifo), false);
        row("naming a picture by its absolute path", {}, svgNaming(_redPicture), false);
        row("naming a picture by an address", {}, svgNaming(QUrl::fromLocalFile(_redPicture).toString()), false);
        row("a file naming a picture beside it", written("beside.svg", svgNaming("red.png")), {}, false);
        row("a file naming the FIFO beside it", written("fifo.svg", svgNaming("fifo")), {}, false);
        row("compressed, naming a FIFO", {}, gzipped(svgNaming(_fifo)), false);
        row("embedding an SVG that names a FIFO", {},
            svgNaming("data:image/svg+xml;base64," + svgNaming(_fifo).toBase64()), false);
        QByteArray entity = svgNaming("#none", "<!DOCTYPE svg [<!ENTITY outside SYSTEM \"" + _fifo.toUtf8() + "\">]>");
        entity.replace("</svg>", "<text>&outside;</text></svg>");
        row("with an entity that names a FIFO", {}, entity, false);
        row("embedding a raster picture", {},
            svgNaming("data:image/png;base64," + pngOfColour(QSize(8, 8), Qt::red).toBase64()), true);
    }

    void anSvgDrawsItselfAlone()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, corner);
        const QImage picture = readWithin(file, bytes);
        QCOMPARE(picture.size(), QSize(40, 40));
        QVERIFY(coloursClose(picture.pixelColor(30, 30), Qt::green));
        QVERIFY(coloursClose(picture.pixelColor(5, 5), corner ? QColor(Qt::red) : QColor(Qt::green)));
    }

    void onlyRegularFilesAreRead()
    {
        QVERIFY(readWithin(_fifo, {}).isNull());
        QVERIFY(readWithin(_folder.path(), {}).isNull());
        QVERIFY(!PictureReader(_fifo, {}).readable());
        QVERIFY(coloursClose(readWithin(_redPicture, {}).pixelColor(2, 2), Qt::red));
    }

    // Its size comes from its first bytes alone: nothing on the window's thread parses a whole document.
    void anSvgIsKnownBeforeItIsParsed()
    {
        PictureReader reader(QString(), svgNaming(_fifo));
        QVERIFY(reader.isSvg());
        QVERIFY(reader.canRead());
        QVERIFY(!PictureReader(QString(), pngOfColour(QSize(2, 2), Qt::red)).isSvg());
    }

    // However an SVG writes its size, one past the limit is refused: the bytes it would take are worked out without
    // a product that overflows (2e9 × 2e9 pixels of four bytes is past what a signed 64-bit number holds; 2^30 × 2^29
    // of them wrapped round to nothing and passed).
    void anSvgPastTheDecodeLimitIsRefused_data()
    {
        QTest::addColumn<QByteArray>("width");
        QTest::addColumn<QByteArray>("height");
        QTest::newRow("100000 a side") << QByteArray("100000") << QByteArray("100000");
        QTest::newRow("2e9 a side") << QByteArray("2000000000") << QByteArray("2000000000");
        QTest::newRow("2^30 by 2^29") << QByteArray("1073741824") << QByteArray("536870912");
        QTest::newRow("one by 2^31 less one") << QByteArray("1") << QByteArray("2147483647");
    }

    void anSvgPastTheDecodeLimitIsRefused()
    {
        QFETCH(QByteArray, width);
        QFETCH(QByteArray, height);
        const QByteArray huge =
            R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + width + R"(" height=")" + height + R"("/>)";
        PictureReader reader(QString(), huge);
        QVERIFY(reader.decodedBytesAhead() > qint64(256) * 1024 * 1024);
        QVERIFY(reader.read().isNull());
    }

    // A picture read smaller comes out at the size asked for as it is shown: a JPEG whose file says it is shown
    // turned is scaled in its stored orientation and then turned.
    void aPictureIsReadAtTheSizeItIsShown_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("asked");
        // Left half red, right half blue, 400 × 200 as stored.
        QImage halves(400, 200, QImage::Format_RGB32);
        halves.fill(Qt::red);
        for (int y = 0; y < 200; ++y)
            std::fill_n(reinterpret_cast<QRgb *>(halves.scanLine(y)) + 200, 200, qRgb(0, 0, 255));
        QTest::newRow("PNG") << encodedPicture(halves, "PNG") << QSize(400, 200) << QSize(100, 50);
        QTest::newRow("JPEG") << encodedPicture(halves, "JPEG") << QSize(400, 200) << QSize(100, 50);
        QTest::newRow("JPEG turned by its file")
            << encodedPicture(halves, "JPEG", QImageIOHandler::TransformationRotate90) << QSize(200, 400)
            << QSize(50, 100);
        QTest::newRow("asked larger than it is") << encodedPicture(halves, "PNG") << QSize(400, 200) << QSize(800, 400);
    }

    void aPictureIsReadAtTheSizeItIsShown()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, shown);
        QFETCH(QSize, asked);
        PictureReader reader(QString(), file);
        QCOMPARE(reader.size(), shown);
        const QImage picture = reader.read(asked);
        QCOMPARE(picture.size(), asked.boundedTo(shown));
        // Stored left is shown on top once turned a quarter clockwise.
        const bool turned = shown.height() > shown.width();
        const QPoint first = turned ? QPoint(picture.width() / 2, picture.height() / 4)
                                    : QPoint(picture.width() / 4, picture.height() / 2);
        const QPoint second = turned ? QPoint(picture.width() / 2, picture.height() * 3 / 4)
                                     : QPoint(picture.width() * 3 / 4, picture.height() / 2);
        QVERIFY(coloursClose(picture.pixelColor(first), Qt::red, 12));
        QVERIFY(coloursClose(picture.pixelColor(second), Qt::blue, 12));
    }

    // The decode limit is judged by the picture's own size: one past it is refused however small it is asked
    // for, as when it is read whole.
    void aPicturePastTheDecodeLimitIsRefusedAtAnySize()
    {
        const QByteArray huge = pngTakingMegabytes(300, Qt::red);
        QVERIFY(PictureReader(QString(), huge).read().isNull());
        QVERIFY(PictureReader(QString(), huge).read(QSize(16, 75)).isNull());
        QCOMPARE(PictureReader(QString(), pngTakingMegabytes(200, Qt::red)).read(QSize(16, 50)).size(), QSize(16, 50));
    }

    // A read that gives no picture says why, and what the header tells says it before anything is decoded where it
    // can (an SVG's document is not parsed for that).
    void aReadThatFailsSaysWhy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PictureReadFault>("fault");
        QTest::addColumn<bool>("toldAhead");
        QTest::newRow("no file") << _folder.filePath("gone.png") << QByteArray() << PictureReadFault::NoFile << true;
        QTest::newRow("a folder") << _folder.path() << QByteArray() << PictureReadFault::NotAFile << true;
        QTest::newRow("a FIFO") << _fifo << QByteArray() << PictureReadFault::NotAFile << true;
        QTest::newRow("no picture") << QString() << QByteArray("plain text") << PictureReadFault::NotAPicture << true;
        QTest::newRow("nothing") << QString() << QByteArray() << PictureReadFault::NotAPicture << true;
        QTest::newRow("a malformed SVG") << QString() << malformedSvg()
                                         << PictureReadFault::Damaged << false;
        QTest::newRow("a packed SVG that does not unpack")
            << QString() << gzipped(svgOfSize("10", "10")).chopped(8) << PictureReadFault::Damaged << false;
        QTest::newRow("an SVG of 3e9 a side") << QString() << svgOfSize("3e9", "3e9") << PictureReadFault::NoSize << false;
        QTest::newRow("an SVG of a negative size") << QString() << svgOfSize("-10", "-10") << PictureReadFault::NoSize
                                                   << false;
        QTest::newRow("an SVG of 2e9 a side") << QString() << svgOfSize("2e9", "2e9") << PictureReadFault::PastDecodeLimit
                                              << false;
        QTest::newRow("a PNG past the decode limit") << QString() << pngTakingMegabytes(300, Qt::red)
                                                     << PictureReadFault::PastDecodeLimit << true;
    }

    void aReadThatFailsSaysWhy()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(PictureReadFault, fault);
        QFETCH(bool, toldAhead);
        PictureReader ahead(file, bytes);
        QCOMPARE(ahead.faultAhead(), toldAhead ? fault : PictureReadFault::None);
        PictureReader reader(file, bytes);
        QVERIFY(reader.read().isNull());
        QCOMPARE(reader.fault(), fault);
        PictureReader good(QString(), pngOfColour(QSize(4, 4), Qt::red));
        QCOMPARE(good.faultAhead(), PictureReadFault::None);
        QVERIFY(!good.read().isNull());
        QCOMPARE(good.fault(), PictureReadFault::None);
    }

    void malformedXmlIsNoPicture()
    {
        QVERIFY(!svgWithoutOutsideReferences("<svg><rect></svg>"));
        QVERIFY(readWithin({}, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>").isNull());
    }
};

QEMBRA_TEST_MAIN(TestPictureReader)
#include "test_picture_reader.moc"
