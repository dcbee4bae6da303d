#include "print/label_pdf_capture.h"

#include "app/qembra_application.h"

#include "support/http_server.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

class TestLabelCapturePictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installWebPictureSource(); }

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
};

QEMBRA_TEST_MAIN(TestLabelCapturePictures)
#include "test_label_capture_pictures.moc"
