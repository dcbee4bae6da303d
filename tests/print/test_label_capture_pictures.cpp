#include "print/label_pdf_capture.h"

#include "app/qembra_application.h"
#include "elements/label_picture_store.h"
#include "platform/translations.h"
#include "print/label_export_error.h"

#include "support/http_server.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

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
    // settle before anyone waits for them still end the wait, and every one is drawn broken.
    void picturesFailingAtOnceEndEveryCapture()
    {
        QFETCH(bool, onWorker);
        QTemporaryDir folder;
        for (int round = 0; round < 200; ++round) {
            const Json label = labelOfPictureGrid(picturesFailingOnRead(100, round + (onWorker ? 200 : 0), folder.path()));
            QImage capture;
            if (onWorker) {
                QFuture<QImage> drawn = QtConcurrent::run([label] { return captureLabelImage(label); });
                QTRY_VERIFY_WITH_TIMEOUT(drawn.isFinished(), 60'000);
                capture = drawn.result();
            } else {
                capture = captureLabelImage(label);
            }
            QCOMPARE(capture.size(), QSize(1200, 1200));
            for (int i = 0; i < 100; ++i)
                QVERIFY2(showsBrokenPicture(capture.copy(12 + 120 * (i % 10), 12 + 120 * (i / 10), 96, 96)),
                         qPrintable(QStringLiteral("round %1, picture %2").arg(round).arg(i)));
        }
    }

    // A picture the program cannot hold (past the memory kept for pictures, alone or beside the others, or past what
    // the decoder may take) is never drawn as a broken mark in an export or a print: the capture is refused, naming
    // the element that shows it, the picture's size and the limit. A picture that cannot be read at all stays a
    // broken mark.
    void aPictureTooLargeToHoldRefusesTheCapture_data()
    {
        QTest::addColumn<QList<int>>("megabytes"); // of each picture, in the label's order
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("said");
        QTest::newRow("past the memory kept for pictures")
            << QList<int>{600} << false
            << "The label cannot be drawn with the picture of element 2 (huge-0.png): it is too large to hold (4096 × "
               "38400 pixels, 600 MB, where a picture may take at most 512 MB).";
        QTest::newRow("past what the decoder takes")
            << QList<int>{300} << false
            << "The label cannot be drawn with the picture of element 2 (huge-0.png): it is too large to hold (4096 × "
               "19200 pixels, 300 MB, where a picture may take at most 256 MB).";
        QTest::newRow("beside the other pictures")
            << QList<int>{200, 200, 200} << false
            << "The label cannot be drawn with the picture of element 4 (huge-2.png): beside the other pictures open "
               "there is no room for it (4096 × 12800 pixels, 200 MB, where the pictures together may take at most 512 "
               "MB).";
        QTest::newRow("a background past the memory")
            << QList<int>{600} << true
            << "The label cannot be drawn with the label's background picture (huge-0.png): it is too large to hold "
               "(4096 × 38400 pixels, 600 MB, where a picture may take at most 512 MB).";
    }

    void aPictureTooLargeToHoldRefusesTheCapture()
    {
        QFETCH(QList<int>, megabytes);
        QFETCH(bool, background);
        QFETCH(QString, said);
        QTemporaryDir folder;
        Json label = decodeLabelJson(R"({"width":40,"height":30,"elements":[{"type":"shape","id":"s"}]})");
        QSet<QString> paths;
        for (int i = 0; i < megabytes.size(); ++i) {
            const QString path = folder.filePath(QStringLiteral("huge-%1.png").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pngTakingMegabytes(megabytes[i], Qt::red));
            paths.insert(path);
            if (background) {
                label["bgImagePath"] = path.toStdString();
                continue;
            }
            Json element = decodeLabelJson(R"({"type":"image","x":0,"y":0,"width":300,"height":300})");
            element["id"] = QStringLiteral("p%1").arg(i).toStdString();
            element["imagePath"] = path.toStdString();
            label["elements"].push_back(element);
        }
        LabelPictureStore &store = LabelPictureStore::instance();
        const auto forget = qScopeGuard([&] { store.forgetPictures(paths); });
        // The store says once why it keeps the picture out.
        if (megabytes.size() > 1 || megabytes.first() > 512)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("huge-%1.png not shown: its %2 MB are "
                                                                                 "past the 512 MB")
                                                                      .arg(megabytes.size() - 1)
                                                                      .arg(megabytes.last())));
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
};

QEMBRA_TEST_MAIN(TestLabelCapturePictures)
#include "test_label_capture_pictures.moc"
