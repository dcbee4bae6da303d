#include "print/label_pdf_capture.h"

#include "app/qembra_application.h"

#include "support/http_server.h"
#include "support/pictures.h"
#include "support/test_main.h"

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
};

QEMBRA_TEST_MAIN(TestLabelCapturePictures)
#include "test_label_capture_pictures.moc"
