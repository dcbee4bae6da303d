#include "app/qembra_application.h"
#include "elements/label_element_paint.h"
#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"
#include "services/request_profile.h"
#include "services/web_picture_download.h"
#include "support/console_capture.h"
#include "support/http_server.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(LabelPictureDraws)

namespace {

const QColor grey(0xE0, 0xE0, 0xE0);

// Answers every request with `body` as a PNG picture, `delayMs` after it arrives.
void servePicture(TestHttpServer &server, const QByteArray &body, int delayMs = 0)
{
    server.answerWith([body, delayMs](const RecordedRequest &) {
        return ScriptedAnswer{200, body, "image/png", delayMs};
    });
}

Json imageElement(const QString &path, double width = 100, double height = 100)
{
    Json element = decodeLabelJson(R"({"type":"image","id":"img-1"})");
    element["imagePath"] = path.toStdString();
    element["width"] = width;
    element["height"] = height;
    return element;
}

// A 200 × 100 picture in four vertical bands: green, red, blue, green; stored in the given format (a PNG of
// indexed colours decodes as indexed colours).
QString bandedPicture(QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    const QColor bands[] = {Qt::green, Qt::red, Qt::blue, Qt::green};
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            image.setPixelColor(x, y, bands[x / 50]);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(format).save(&buffer, "PNG");
    return dataAddress(png);
}

// The paths the store announced as settled.
QStringList settledPaths(const QSignalSpy &settled)
{
    QStringList paths;
    for (const QList<QVariant> &signal : settled)
        paths << signal.first().toString();
    return paths;
}

QString writePicture(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

class TestImageElement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Web pictures come through the services' downloader, installed as the program installs it.
    void initTestCase() { installWebPictureSource(); }

    void remoteAndDataAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<bool>("data");
        QTest::newRow("http") << " HTTP://a/b.png" << true << false;
        QTest::newRow("https") << "https://a" << true << false;
        QTest::newRow("ftp") << "ftp://a" << false << false;
        QTest::newRow("data") << "  Data:Image/png;base64,AA==" << false << true;
        QTest::newRow("file") << "/tmp/a.png" << false << false;
    }
    void remoteAndDataAddresses()
    {
        QFETCH(QString, path);
        QFETCH(bool, remote);
        QFETCH(bool, data);
        QCOMPARE(labelImagePathIsRemote(path), remote);
        QCOMPARE(labelImagePathIsDataAddress(path), data);
    }

    void dataAddressIsDecodedOncePerTrimmedText()
    {
        const QString address = dataAddress(pngOfColour(QSize(3, 2), Qt::red));
        LabelPictureStore &store = LabelPictureStore::instance();
        const LabelPicture first = store.picture(address);
        QCOMPARE(first.state, LabelPicture::State::Ready);
        QCOMPARE(first.image.size(), QSize(3, 2));
        const LabelPicture again = store.picture("  " + address + "\n");
        QCOMPARE(again.image.cacheKey(), first.image.cacheKey());
    }

    void badDataAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no comma") << "data:image/png;base64";
        QTest::newRow("not Base64") << "data:image/png;base64,@@@@";
        QTest::newRow("not a data address") << "data:text/plain,aGVsbG8=";
    }
    void badDataAddresses()
    {
        QFETCH(QString, path);
        QCOMPARE(LabelPictureStore::instance().picture(path).state, LabelPicture::State::Failed);
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(path))));
    }

    void dataAddressOfBytesThatAreNoPicture()
    {
        const QString path = "data:image/png;base64," + QString::fromLatin1(QByteArray("hello").toBase64());
        QCOMPARE(LabelPictureStore::instance().picture(path).state, LabelPicture::State::Failed);
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(path))));
    }

    void emptyPathIsPlainGrey()
    {
        const QImage image = paintedElement(imageElement(""));
        QVERIFY(!showsBrokenPicture(image));
        QCOMPARE(inkedPixelCount(image), 0);
        QVERIFY(coloursClose(image.pixel(50, 50), grey));
        Json filtered = imageElement("");
        filtered["imageSimpleFilter"] = "bw";
        filtered["imageBrightness"] = 0.0;
        QVERIFY(coloursClose(paintedElement(filtered).pixel(50, 50), grey));
    }

    void brokenFiles()
    {
        QTemporaryDir dir;
        const QString garbage = dir.filePath("garbage.png");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a picture");
        file.close();
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(garbage))));
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(dir.filePath("missing.png")))));
        QVERIFY(showsBrokenPicture(paintedElement(imageElement("   "))));
        // Nothing but regular files is read: a FIFO nobody writes to would block the open for ever.
        const QString fifo = dir.filePath("fifo.png");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(fifo))));
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(dir.path()))));

        // Once the file becomes a picture, it is shown.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pngOfColour(QSize(4, 4), Qt::blue));
        file.close();
        QVERIFY(coloursClose(paintedElement(imageElement(garbage)).pixel(50, 50), Qt::blue));
    }

    void relativePathsAreNotReadAgainstTheWorkingFolder()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("beside.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngOfColour(QSize(4, 4), Qt::blue));
        file.close();
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QImage relative = paintedElement(imageElement("beside.png"));
        const QImage dotted = paintedElement(imageElement("./beside.png"));
        QDir::setCurrent(started);
        QVERIFY(showsBrokenPicture(relative));
        QVERIFY(showsBrokenPicture(dotted));
        QVERIFY(coloursClose(paintedElement(imageElement(dir.filePath("beside.png"))).pixel(50, 50), Qt::blue));
    }

    void pictureCoversTheBox()
    {
        const QImage image = paintedElement(imageElement(bandedPicture()));
        QVERIFY(coloursClose(image.pixel(2, 50), Qt::red));
        QVERIFY(coloursClose(image.pixel(97, 50), Qt::blue));
        QVERIFY(coloursClose(image.pixel(25, 2), Qt::red));
    }

    // Drawn at half its size, the middle of the picture still fills the box, whatever its pixels' format: 50 of
    // its middle 100 pixels a side, red then blue.
    void pictureCoversTheBoxScaledDown_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("colours") << QImage::Format_ARGB32;
        QTest::newRow("indexed colours") << QImage::Format_Indexed8;
        QTest::newRow("grey levels") << QImage::Format_Grayscale8;
    }

    void pictureCoversTheBoxScaledDown()
    {
        QFETCH(QImage::Format, format);
        const QString picture = bandedPicture(format);
        const QImage image = paintedOnWhite(QSize(50, 50), [&](QPainter &painter) {
            painter.scale(0.5, 0.5);
            paintLabelImageContent(painter, QRectF(0, 0, 100, 100), LabelImageFit::Cover, picture);
        });
        const auto stored = [format](QColor colour) {
            QImage pixel(1, 1, QImage::Format_ARGB32);
            pixel.fill(colour);
            return pixel.convertToFormat(format).pixelColor(0, 0);
        };
        QVERIFY(coloursClose(image.pixel(1, 25), stored(Qt::red)));
        QVERIFY(coloursClose(image.pixel(23, 1), stored(Qt::red)));
        QVERIFY(coloursClose(image.pixel(26, 48), stored(Qt::blue)));
        QVERIFY(coloursClose(image.pixel(48, 25), stored(Qt::blue)));
    }

    void pictureContainedInTheBox()
    {
        const QImage image = paintedOnWhite(QSize(100, 100), [](QPainter &painter) {
            paintLabelImageContent(painter, QRectF(0, 0, 100, 100), LabelImageFit::Contain, bandedPicture());
        });
        QCOMPARE(QColor(image.pixel(50, 10)), QColor(Qt::white));
        QVERIFY(coloursClose(image.pixel(2, 50), Qt::green));
        QVERIFY(coloursClose(image.pixel(40, 50), Qt::red));
        QCOMPARE(QColor(image.pixel(50, 90)), QColor(Qt::white));
    }

    // Decoded pictures share one budget, each at the size it is kept: pictures asked for whole take their whole
    // size, and one past the room left is drawn broken, with one console line however often it is drawn, while a
    // later one that fits still shows. Pictures drawn small take no more than their boxes need, however large their
    // files: all of them show.
    void picturesShareOneBudget_data()
    {
        QTest::addColumn<QList<int>>("megabytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("all fit") << QList<int>{200, 200, 111} << true << QList<bool>{true, true, true};
        QTest::newRow("third past") << QList<int>{200, 200, 113} << true << QList<bool>{true, true, false};
        QTest::newRow("smaller one after") << QList<int>{250, 250, 100, 10} << true
                                           << QList<bool>{true, true, false, true};
        QTest::newRow("drawn small") << QList<int>{200, 200, 200, 200} << false << QList<bool>{true, true, true, true};
    }
    void picturesShareOneBudget()
    {
        QFETCH(QList<int>, megabytes);
        QFETCH(bool, whole);
        QFETCH(QList<bool>, shown);
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        QTemporaryDir dir;
        QSet<QString> paths;
        QStringList files;
        for (int i = 0; i < megabytes.size(); ++i) {
            files << writePicture(dir.filePath(QString::number(i) + ".png"),
                                  pngTakingMegabytes(megabytes[i], colours[i]));
            paths << files.last();
        }
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&paths] { LabelPictureStore::instance().forgetPictures(paths); });
        ConsoleCapture console;
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < files.size(); ++i) {
                if (whole)
                    QCOMPARE(store.picture(files[i]).state,
                             shown[i] ? LabelPicture::State::Ready : LabelPicture::State::Failed);
                const QImage painted = paintedElement(imageElement(files[i]));
                if (shown[i])
                    QVERIFY2(coloursClose(painted.pixel(50, 50), colours[i]), qPrintable(files[i]));
                else
                    QVERIFY2(showsBrokenPicture(painted), qPrintable(files[i]));
            }
        }
        // Drawn small, each is kept for its 100 px box: a few hundred kilobytes.
        for (int i = 0; i < files.size(); ++i) {
            if (!whole)
                QVERIFY(keptPictureSize(files[i]).width() <= 200);
        }
        const QStringList refusals = console.lines().filter("not shown");
        QCOMPARE(refusals.size(), shown.count(false));
        // What passes the budget is the sum: the picture beside those held.
        for (const QString &line : refusals)
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("its \\d+ MB and the \\d+ MB the other pictures hold "
                                                                     "are past the 512 MB kept for pictures"))),
                     qPrintable(line));
    }

    // A read that finds no room while others are read waits for them, in the order the pictures were asked for:
    // pictures each too large to read beside two others, drawn small, are read a few at a time and all show.
    void readsWaitForRoomWhileOthersRun()
    {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << writePicture(dir.filePath(QString::number(i) + ".png"), pngTakingMegabytes(200, Qt::green));
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures({files.begin(), files.end()}); });
        const LabelPictureDraws small{{QSizeF(100, 100), LabelImageFit::Cover}};
        ConsoleCapture console;
        QList<QFuture<void>> loads;
        for (const QString &file : std::as_const(files))
            loads << store.preload(file, small);
        QCOMPARE(store.picture(files.last(), LabelPictureWait::Background, small).state, LabelPicture::State::Loading);
        for (QFuture<void> &load : loads)
            QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 60'000);
        for (const QString &file : std::as_const(files)) {
            const LabelPicture picture = store.picture(file, LabelPictureWait::Background, small);
            QCOMPARE(picture.state, LabelPicture::State::Ready);
            QVERIFY(picture.image.width() <= 200);
        }
        QVERIFY(console.lines().filter("not shown").isEmpty());
    }

    // Pictures no open label names give way to a new one, least recently used first; named ones never do,
    // and a refused picture shows once memory is given back.
    void unnamedPicturesGiveWay()
    {
        LabelPictureStore &store = LabelPictureStore::instance();
        QTemporaryDir dir;
        const QString a = writePicture(dir.filePath("a.png"), pngTakingMegabytes(200, Qt::red));
        const QString b = writePicture(dir.filePath("b.png"), pngTakingMegabytes(200, Qt::green));
        const QString c = writePicture(dir.filePath("c.png"), pngTakingMegabytes(150, Qt::blue));
        QSet<QString> named{a, b, c};
        store.setNamedPictures([&named] { return named; });
        const auto forget = qScopeGuard([&] {
            store.setNamedPictures({});
            store.forgetPictures({a, b, c});
        });
        const qint64 keyA = store.picture(a).image.cacheKey();
        const qint64 keyB = store.picture(b).image.cacheKey();
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("[LabelPictures] %1 not shown: its 150 MB and the "
                                                                     "400 MB the other pictures hold are past the "
                                                                     "512 MB kept for pictures")
                                                          .arg(c)));
        QCOMPARE(store.picture(c).state, LabelPicture::State::Failed);

        // Once nothing names a or b, c takes the place of the one used least recently.
        named = {c};
        QCOMPARE(store.picture(a).image.cacheKey(), keyA);
        QCOMPARE(store.picture(c).state, LabelPicture::State::Failed); // refused until tried again
        store.retryRefusedPictures();
        QCOMPARE(store.picture(c).state, LabelPicture::State::Ready);
        QCOMPARE(store.picture(a).image.cacheKey(), keyA);
        QVERIFY(store.picture(b).image.cacheKey() != keyB); // decoded again, in place of a

        // A forgotten picture gives its memory back at once, whatever names it.
        named = {a, b, c};
        store.forgetPictures({b});
        QCOMPARE(store.picture(a).state, LabelPicture::State::Ready);
    }

    // A picture is decoded as large as the places that draw it need, never larger than it is, and never smaller
    // than it was decoded for a place before.
    void aPictureIsDecodedForItsPlaces_data()
    {
        QTest::addColumn<LabelPictureDraws>("draws");
        QTest::addColumn<QSize>("decoded");
        const auto cover = [](double side) { return LabelPictureDrawn{QSizeF(side, side), LabelImageFit::Cover}; };
        const auto contain = [](double side) { return LabelPictureDrawn{QSizeF(side, side), LabelImageFit::Contain}; };
        QTest::newRow("covering a small box") << LabelPictureDraws{cover(100)} << QSize(200, 100);
        QTest::newRow("contained in a small box") << LabelPictureDraws{contain(100)} << QSize(100, 50);
        QTest::newRow("the largest of two places") << LabelPictureDraws{cover(100), contain(1000)} << QSize(1000, 500);
        QTest::newRow("a place larger than the picture") << LabelPictureDraws{cover(5000)} << QSize(2000, 1000);
        QTest::newRow("at its own size") << LabelPictureDraws{labelPictureWhole} << QSize(2000, 1000);
    }

    void aPictureIsDecodedForItsPlaces()
    {
        QFETCH(LabelPictureDraws, draws);
        QFETCH(QSize, decoded);
        QTemporaryDir dir;
        const QString file = writePicture(dir.filePath("wide.png"), pngOfColour(QSize(2000, 1000), Qt::blue));
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures({file}); });
        const LabelPicture picture = store.picture(file, LabelPictureWait::Now, draws);
        QCOMPARE(picture.state, LabelPicture::State::Ready);
        QCOMPARE(picture.size, QSize(2000, 1000));
        QCOMPARE(picture.image.size(), decoded);
        QVERIFY(coloursClose(picture.image.pixelColor(decoded.width() / 2, decoded.height() / 2), Qt::blue));
    }

    // A place that needs more than the picture was decoded for has it decoded again, larger, in the place of
    // the smaller decode; a smaller place then draws from the larger one.
    void aLargerPlaceDecodesThePictureAgain()
    {
        QTemporaryDir dir;
        const QString file = writePicture(dir.filePath("wide.png"), pngOfColour(QSize(2000, 1000), Qt::blue));
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures({file}); });
        const LabelPictureDraws small{{QSizeF(100, 100), LabelImageFit::Cover}};
        const LabelPictureDraws large{{QSizeF(400, 400), LabelImageFit::Cover}};
        const LabelPicture first = store.picture(file, LabelPictureWait::Now, small);
        QCOMPARE(first.image.size(), QSize(200, 100));
        const LabelPicture larger = store.picture(file, LabelPictureWait::Now, large);
        QCOMPARE(larger.image.size(), QSize(800, 400));
        QCOMPARE(larger.id, first.id);
        QCOMPARE(store.picture(file, LabelPictureWait::Now, small).image.cacheKey(), larger.image.cacheKey());
    }

    // A view that paints without waiting draws the smaller decode while the larger one is made on a worker, then
    // the picture as sharp as its own pixels allow: its one-pixel stripes, not a smaller decode stretched grey.
    void aViewDrawsThePictureSharpOnceDecodedLarger()
    {
        const QString striped = dataAddress(encodedPicture(stripedPicture(QSize(800, 800)), "PNG"));
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures({striped}); });
        const auto painted = [&](double scale) {
            const LabelPicturesDrawnWhenReady inView;
            return paintedOnWhite(QSize(400, 400), [&](QPainter &painter) {
                painter.scale(scale, scale);
                paintLabelImageContent(painter, QRectF(0, 0, 200, 200), LabelImageFit::Cover, striped);
            });
        };
        // Four device pixels a stripe at 16 times the box's size: every eight pixels of a row span black to
        // white, where a smaller decode stretched is grey.
        const auto stripes = [](const QImage &image) {
            int striped = 0;
            for (int x = 0; x + 8 <= image.width(); ++x) {
                int low = 255;
                int high = 0;
                for (int i = x; i < x + 8; ++i) {
                    low = std::min(low, qGray(image.pixel(i, 200)));
                    high = std::max(high, qGray(image.pixel(i, 200)));
                }
                striped += high - low > 150;
            }
            return striped > (image.width() - 8) * 9 / 10;
        };
        QSignalSpy settled(&store, &LabelPictureStore::pictureSettled);
        painted(0.125);
        QTRY_VERIFY(labelPicturesSettled());
        QCOMPARE(keptPictureSize(striped), QSize(25, 25));
        QVERIFY(!stripes(painted(0.125)));

        settled.clear();
        QVERIFY(!stripes(painted(16)));
        QTRY_VERIFY(!settled.isEmpty() && labelPicturesSettled());
        QCOMPARE(keptPictureSize(striped), QSize(800, 800));
        QVERIFY(stripes(painted(16)));
    }

    void presetAndOpacity()
    {
        Json element = imageElement(dataAddress(pngOfColour(QSize(8, 8), QColor(200, 0, 0))));
        element["imageSimpleFilter"] = "bw";
        const int grey = qRound(0.2126 * 200);
        QVERIFY(coloursClose(paintedElement(element).pixel(50, 50), QColor(grey, grey, grey)));
        element["opacity"] = 50;
        const int blended = (grey + 255) / 2;
        QVERIFY(coloursClose(paintedElement(element).pixel(50, 50), QColor(blended, blended, blended), 2));
    }

    // The canvas hands the live values to the element they are for; they stand for the stored ones.
    void liveAdjustmentStandsForTheStoredValues()
    {
        Json element = imageElement(dataAddress(pngOfColour(QSize(8, 8), QColor(100, 100, 100))));
        element["imageBrightness"] = 0.0;
        const auto painted = [&](const std::optional<ImageBcsLiveThumb> &live) {
            return paintedOnWhite(QSize(100, 100), [&](QPainter &painter) {
                ElementPaintOptions options;
                options.liveImageAdjustment = live;
                paintLabelElement(painter, element, options);
            });
        };
        QVERIFY(painted(std::nullopt).pixel(50, 50) != QColor(100, 100, 100).rgb());
        QVERIFY(coloursClose(painted(ImageBcsLiveThumb("img-1", 0.5, 0.5, 0.5)).pixel(50, 50), QColor(100, 100, 100)));
        QVERIFY(coloursClose(painted(ImageBcsLiveThumb("img-1", 1.0, 0.5, 0.5)).pixel(50, 50), QColor(208, 208, 208)));
    }

    // Each waits for its own picture to settle: on a loaded machine another test's may settle meanwhile.
    void webPictureArrives()
    {
        TestHttpServer server;
        servePicture(server, pngOfColour(QSize(4, 4), Qt::blue));
        const QString address = server.baseUrl() + "/blue.png";
        QSignalSpy settled(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled);
        QCOMPARE(inkedPixelCount(paintedElement(imageElement(address))), 0); // loading: nothing yet
        QTRY_VERIFY(settledPaths(settled).contains(address));
        QVERIFY(coloursClose(paintedElement(imageElement(address)).pixel(50, 50), Qt::blue));
    }

    void unreachableWebAddressIsBroken()
    {
        const QString address = QStringLiteral("http://127.0.0.1:%1/x.png").arg(TestHttpServer::closedPort());
        QSignalSpy settled(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled);
        paintedElement(imageElement(address));
        QTRY_VERIFY(settledPaths(settled).contains(address));
        QVERIFY(showsBrokenPicture(paintedElement(imageElement(address))));
    }

    void webLimits()
    {
        // The downloader's limits, made small: 1000 bytes, time limits of 0.4 s.
        LabelPictureStore &store = LabelPictureStore::instance();
        store.setWebSource(
            [](const QString &address, QObject *context, std::function<void(std::optional<QByteArray>)> done) {
                downloadWebPicture(address, context, std::move(done), 1000);
            });
        setRequestTimeLimitScale(400.0 / 30'000);
        TestHttpServer large, silent, notPicture;
        servePicture(large, QByteArray(5000, 'x'));
        servePicture(silent, QByteArray(), 3'600'000); // answers after the test
        servePicture(notPicture, QByteArray("<html></html>"));
        for (const QString &address :
             {large.baseUrl() + "/big.png", silent.baseUrl() + "/slow.png", notPicture.baseUrl() + "/p"}) {
            QFuture<void> loaded = store.preload(address);
            QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 5000);
            QVERIFY2(showsBrokenPicture(paintedElement(imageElement(address))), qPrintable(address));
        }
        setRequestTimeLimitScale(1);
        installWebPictureSource();
    }

    void capturePicturesNeverFail()
    {
        const QString missing = QStringLiteral("/no/such/file.png");
        const QString damaged = QStringLiteral("data:image/png;base64,@@");
        QVERIFY(labelPicturesForCapture({}).isFinished());
        const QFuture<LabelCapturePictures> failed = labelPicturesForCapture({missing, damaged});
        QVERIFY(failed.isFinished());
        QVERIFY(failed.result().value(missing).image.isNull());
        QVERIFY(failed.result().value(damaged).image.isNull());
        TestHttpServer server;
        servePicture(server, pngOfColour(QSize(4, 4), Qt::green));
        const QString web = server.baseUrl() + "/g.png";
        QFuture<LabelCapturePictures> loaded = labelPicturesForCapture({missing, web});
        QVERIFY(!loaded.isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 5000);
        QCOMPARE(loaded.result().value(web).image.pixel(0, 0), QColor(Qt::green).rgb());
        QVERIFY(loaded.result().value(missing).image.isNull());
        QCOMPARE(LabelPictureStore::instance().picture(web).state, LabelPicture::State::Ready);
    }
};

QEMBRA_TEST_MAIN(TestImageElement)
#include "test_image_element.moc"
