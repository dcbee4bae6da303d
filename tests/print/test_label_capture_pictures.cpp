#include "print/label_pdf_capture.h"

#include "app/qembra_application.h"
#include "elements/label_picture_store.h"
#include "platform/translations.h"
#include "print/label_export_error.h"

#include "support/http_server.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

namespace {

// A smooth picture (red across, green down) with a black block in its middle: a part drawn in the wrong place or
// at the wrong scale shows as colours that differ.
QImage gradientWithBlock(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const QRect block(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = block.contains(x, y) ? qRgb(0, 0, 0) : qRgb(x * 255 / size.width(), y * 255 / size.height(), 128);
    }
    return picture;
}

// The label's capture at `ratio` pixels per export pixel, as a print job draws it.
QImage capturedAt(const Json &label, double ratio)
{
    QImage whole(labelPictureSize(label, ratio), QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    paintLabelInBands(label, ratio, 256, {[&](const QImage &band) {
                          QPainter painter(&whole);
                          painter.setCompositionMode(QPainter::CompositionMode_Source);
                          painter.drawImage(0, top, band);
                          top += band.height();
                      }});
    return whole;
}

// A 40 × 30 mm label of one picture element over its corner.
Json labelOfOnePicture(const QString &path)
{
    Json label = decodeLabelJson(R"({"width":40,"height":30,"elements":[
        {"type":"image","id":"p","x":0,"y":0,"width":300,"height":300}]})");
    label["elements"][0]["imagePath"] = path.toStdString();
    return label;
}

// The sentence the PNG export of the label is refused with; empty when it is made.
QString exportRefusal(const Json &label)
{
    try {
        buildLabelPngBytes(label);
    } catch (const LabelPictureRefused &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// The largest and the mean difference of the two pictures' channels.
std::pair<int, double> differences(const QImage &a, const QImage &b)
{
    int largest = 0;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
                largest = std::max(largest, std::abs(d));
                sum += std::abs(d);
            }
        }
    }
    return {largest, double(sum) / (4.0 * a.width() * a.height())};
}

} // namespace

class TestLabelCapturePictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        installWebPictureSource();
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
    }

    void webBackgroundIsLoadedBeforeTheCapture()
    {
        // Answers every request with a red picture, a while after it arrives.
        TestHttpServer server;
        server.answerWith([](const RecordedRequest &) {
            return ScriptedAnswer{200, pngOfColour(QSize(40, 30), Qt::red), "image/png", 300};
        });
        Json label = decodeLabelJson(R"({"width":40,"height":30})");
        label["bgImagePath"] = (server.baseUrl() + "/bg.png").toStdString();

        const QImage picture = captureLabelImage(label);
        QCOMPARE(picture.pixel(1200, 900), qRgb(255, 0, 0));
    }

    // A capture has each picture decoded at the size its bands draw it, far below the picture's own, and shows
    // what it showed when pictures were decoded whole; a print finer than the export has it decoded again,
    // larger.
    void picturesAreDecodedAtTheSizeTheCaptureDrawsThem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("quarterTurns");
        const QImage picture = gradientWithBlock(QSize(2000, 1500));
        QTest::newRow("an element's PNG") << encodedPicture(picture, "PNG") << false << 0;
        QTest::newRow("an element's JPEG") << encodedPicture(picture, "JPEG") << false << 0;
        QTest::newRow("a background's PNG") << encodedPicture(picture, "PNG") << true << 0;
        QTest::newRow("an element's PNG, the label turned") << encodedPicture(picture, "PNG") << false << 1;
    }

    void picturesAreDecodedAtTheSizeTheCaptureDrawsThem()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, background);
        QFETCH(int, quarterTurns);
        const QString address = dataAddress(file);
        Json label = decodeLabelJson(R"({"width":20,"height":15,"elements":[]})");
        label["viewRotationQuarterTurns"] = quarterTurns;
        if (background) {
            label["bgImagePath"] = address.toStdString();
        } else {
            Json element = decodeLabelJson(R"({"type":"image","id":"p","x":100,"y":60,"width":200,"height":150})");
            element["imagePath"] = address.toStdString();
            label["elements"].push_back(element);
        }
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures({address.trimmed()}); });

        const QImage drawn = capturedAt(label, 4);
        const QSize decoded = keptPictureSize(address);
        QVERIFY2(decoded.width() <= (background ? 1200 : 800), qPrintable(QString::number(decoded.width())));
        const QImage finer = capturedAt(label, 8);
        QVERIFY(keptPictureSize(address).width() >= std::min(2 * decoded.width() - 1, 2000));

        // The same captures from the picture decoded whole.
        store.forgetPictures({address.trimmed()});
        QCOMPARE(store.picture(address).image.size(), QSize(2000, 1500));
        for (const auto &[ours, ratio] : {std::pair{drawn, 4.0}, std::pair{finer, 8.0}}) {
            const auto [largest, mean] = differences(ours, capturedAt(label, ratio));
            QVERIFY2(mean < 1.0 && largest < 64,
                     qPrintable(QStringLiteral("at %1: largest %2, mean %3").arg(ratio).arg(largest).arg(mean)));
        }
    }

    void picturesFailingAtOnceEndEveryCapture_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("on the application's thread") << false;
        QTest::newRow("on a worker, as a print") << true;
    }

    // In one warm process, captures of labels whose pictures all fail as soon as they are read: pictures that
    // settle before anyone waits for them still end the wait, in whatever order they settle, and every capture is
    // refused naming the first picture of the label, never drawn with broken marks.
    void picturesFailingAtOnceEndEveryCapture()
    {
        QFETCH(bool, onWorker);
        QTemporaryDir folder;
        for (int round = 0; round < 200; ++round) {
            const Json label = labelOfPictureGrid(picturesFailingOnRead(100, round + (onWorker ? 200 : 0), folder.path()));
            const auto refusal = [label]() -> QString {
                try {
                    captureLabelImage(label);
                } catch (const LabelPictureRefused &error) {
                    return QString::fromUtf8(error.what());
                }
                return {};
            };
            QString refused;
            if (onWorker) {
                QFuture<QString> drawn = QtConcurrent::run(refusal);
                QTRY_VERIFY_WITH_TIMEOUT(drawn.isFinished(), 60'000);
                refused = drawn.result();
            } else {
                refused = refusal();
            }
            QVERIFY2(refused == QStringLiteral("The label cannot be drawn with the picture of element 1: it holds no "
                                               "picture the program can read."),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(refused)));
        }
    }

    // A picture the label shows that cannot be drawn (gone, no file, no picture, damaged, a size that cannot be read,
    // past what the decoder takes, no room for it beside the pictures other labels hold, not downloaded) is never
    // drawn as a broken mark in an export or a print: the capture is refused, naming the element that shows it (or
    // the background), the picture's file and why, with sizes and sums as they are.
    void aPictureThatCannotBeDrawnRefusesTheCapture_data()
    {
        QTest::addColumn<QString>("file");     // the picture's file name in the test's folder, or an address
        QTest::addColumn<QByteArray>("bytes"); // written to it; none: no file is written
        QTest::addColumn<bool>("background");
        QTest::addColumn<QList<int>>("heldMegabytes"); // pictures other labels keep whole meanwhile
        QTest::addColumn<QString>("said");
        const QString shown = QStringLiteral("The label cannot be drawn with the picture of element 2 (%1): %2.");
        QTest::newRow("a file gone") << "gone.png" << QByteArray() << false << QList<int>()
                                     << shown.arg("gone.png", "its file is not there");
        QTest::newRow("a folder") << "folder.png" << QByteArray("folder") << false << QList<int>()
                                  << shown.arg("folder.png", "its path names a folder, a device or a pipe, not a file");
        QTest::newRow("no picture") << "text.png" << QByteArray("plain text, no picture") << false << QList<int>()
                                    << shown.arg("text.png", "it holds no picture the program can read");
        QTest::newRow("a malformed SVG")
            << "malformed.svg" << malformedSvg() << false
            << QList<int>() << shown.arg("malformed.svg", "the picture is damaged and cannot be read");
        const QString noSize = QStringLiteral("its size cannot be read: the picture is damaged, or larger than any "
                                              "decoder takes");
        QTest::newRow("an SVG of 3e9 a side") << "huge.svg" << svgOfSize("3e9", "3e9") << false << QList<int>()
                                              << shown.arg("huge.svg", noSize);
        QTest::newRow("an SVG of 1e20 px a side") << "huge.svg" << svgOfSize("1e20px", "1e20px") << false << QList<int>()
                                                  << shown.arg("huge.svg", noSize);
        QTest::newRow("an SVG of a negative size") << "negative.svg" << svgOfSize("-10", "-10") << false << QList<int>()
                                                   << shown.arg("negative.svg", noSize);
        QTest::newRow("an SVG of 2e9 a side, its bytes as they are")
            << "huge.svg" << svgOfSize("2e9", "2e9") << false << QList<int>()
            << shown.arg("huge.svg", "it is too large to hold (2000000000 × 2000000000 pixels, 15258789062500 MB, "
                                     "where a picture may take at most 256 MB)");
        QTest::newRow("past what the decoder takes")
            << "huge-600.png" << pngTakingMegabytes(600, Qt::red) << false << QList<int>()
            << shown.arg("huge-600.png", "it is too large to hold (4096 × 38400 pixels, 600 MB, where a picture may "
                                         "take at most 256 MB)");
        QTest::newRow("a background past what the decoder takes")
            << "huge-300.png" << pngTakingMegabytes(300, Qt::red) << true << QList<int>()
            << "The label cannot be drawn with the label's background picture (huge-300.png): it is too large to hold "
               "(4096 × 19200 pixels, 300 MB, where a picture may take at most 256 MB).";
        QTest::newRow("no room beside the pictures other labels hold")
            << "photo.png" << pngTakingMegabytes(100, Qt::red) << false << QList<int>{250, 200}
            << shown.arg("photo.png", "there is no room to read it (4096 × 6400 pixels, 100 MB beside the 450 MB the "
                                      "other open pictures take, where the pictures together may take at most 512 MB)");
    }

    void aPictureThatCannotBeDrawnRefusesTheCapture()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, background);
        QFETCH(QList<int>, heldMegabytes);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const QString path = folder.filePath(file);
        if (bytes == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (!bytes.isEmpty()) {
            QFile picture(path);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write(bytes);
        }
        LabelPictureStore &store = LabelPictureStore::instance();
        QSet<QString> paths{path};
        const auto forget = qScopeGuard([&] { store.forgetPictures(paths); });
        for (int i = 0; i < heldMegabytes.size(); ++i) {
            const QString held = folder.filePath(QStringLiteral("held-%1.png").arg(i));
            QFile picture(held);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write(pngTakingMegabytes(heldMegabytes[i], Qt::blue));
            picture.close();
            paths.insert(held);
            QCOMPARE(store.picture(held).state, LabelPicture::State::Ready);
        }
        // The store says once why it keeps a picture too large, or without room, out.
        if (said.contains("too large") || said.contains("no room"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("\\] %1 not shown: its")
                                                                      .arg(QRegularExpression::escape(path))));
        Json label = decodeLabelJson(R"({"width":40,"height":30,"elements":[{"type":"shape","id":"s"}]})");
        if (background) {
            label["bgImagePath"] = path.toStdString();
        } else {
            Json element = decodeLabelJson(R"({"type":"image","id":"p","x":0,"y":0,"width":300,"height":300})");
            element["imagePath"] = path.toStdString();
            label["elements"].push_back(element);
        }
        for (const bool onWorker : {false, true}) {
            QString refused;
            const auto capture = [label, &refused] {
                try {
                    buildLabelPngBytes(label);
                } catch (const LabelPictureRefused &error) {
                    refused = QString::fromUtf8(error.what());
                }
            };
            if (onWorker) {
                QFuture<void> drawn = QtConcurrent::run(capture);
                QTRY_VERIFY_WITH_TIMEOUT(drawn.isFinished(), 60'000);
            } else {
                capture();
            }
            QCOMPARE(refused, said);
        }
        // The message a failed export shows names it too.
        try {
            buildLabelPdfBytes(label);
            QFAIL("the PDF was made");
        } catch (const std::exception &error) {
            QCOMPARE(labelFailureMessage(QStringLiteral("save_failed"), error).toast,
                     QStringLiteral("Saving failed. ") + said);
        }
    }

    // An embedded picture is named by its element alone, and a web picture by its address.
    void picturesWithoutAFileAreNamedAsTheLabelHasThem()
    {
        TestHttpServer server;
        server.answerWith([](const RecordedRequest &) { return ScriptedAnswer{404, "gone", "text/plain", 0}; });
        const QString web = server.baseUrl() + "/gone.png";
        const QString embedded = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("no picture").toBase64());
        for (const auto &[path, said] :
             {std::pair{web, QStringLiteral("The label cannot be drawn with the picture of element 1 (%1): it could not "
                                            "be downloaded.")
                                 .arg(web)},
              std::pair{embedded, QStringLiteral("The label cannot be drawn with the picture of element 1: it holds no "
                                                 "picture the program can read.")}})
            QCOMPARE(exportRefusal(labelOfOnePicture(path)), said);
    }

    // A picture pasted from another program is read only once the label is saved: an export before says so, and one
    // after the save draws it.
    void aPicturePastedFromElsewhereIsSaidUntilSaved()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pasted.png"));
        QFile picture(path);
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(pngOfColour(QSize(8, 8), Qt::red));
        picture.close();
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] {
            store.release(path);
            store.forgetPictures({path});
        });
        store.holdUnlessKnown(path);
        const Json label = labelOfOnePicture(path);
        QCOMPARE(exportRefusal(label),
                 QStringLiteral("The label cannot be drawn with the picture of element 1 (pasted.png): it was pasted from "
                                "another program, and is read only once the label is saved."));
        store.release(path);
        QCOMPARE(captureLabelImage(label).pixel(600, 600), qRgb(255, 0, 0));
    }

    // Pictures count at the size they are kept, decoded as large as the capture draws them: twelve phone photos of
    // 4000 × 3000 px (46 MB each whole, 550 MB together, past the 512 MB kept for pictures) on a 100 × 150 mm label
    // are all drawn, each read whole only while it is decoded.
    void aLabelOfEverydayPhotosIsDrawn()
    {
        QTemporaryDir folder;
        QStringList photos;
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 12; ++i) {
            photos << folder.filePath(QStringLiteral("photo-%1.jpg").arg(i));
            QImage photo(4000, 3000, QImage::Format_RGB32);
            photo.fill(colours[i % 3]);
            QVERIFY(photo.save(photos.last(), "JPEG"));
        }
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures({photos.begin(), photos.end()}); });
        PictureGrid grid;
        grid.labelWidthMm = 100;
        grid.labelHeightMm = 150;
        grid.columns = 3;
        grid.side = 30 * 15;
        grid.pitch = QSizeF(32 * 15, 36 * 15);
        grid.margin = 15;
        Json label = labelOfPictureGrid(photos, grid);
        for (Json &element : label["elements"])
            element["height"] = 22.5 * 15;
        const QImage picture = capturedAt(label, 300 / 25.4 / 15);
        for (int i = 0; i < 12; ++i) {
            const QPointF centre = (QPointF(grid.margin + (i % 3) * grid.pitch.width(),
                                            grid.margin + (i / 3) * grid.pitch.height())
                                    + QPointF(30, 22.5) * 15 / 2)
                                   * (300 / 25.4 / 15);
            QVERIFY2(coloursClose(picture.pixelColor(centre.toPoint()), colours[i % 3], 8), qPrintable(photos[i]));
        }
    }
};

QEMBRA_TEST_MAIN(TestLabelCapturePictures)
#include "test_label_capture_pictures.moc"
