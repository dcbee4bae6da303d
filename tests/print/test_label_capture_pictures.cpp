#include "print/label_pdf_capture.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray redPng()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Answers every request with a red picture, a while after it arrives.
class SlowPictureServer : public QTcpServer {
public:
    SlowPictureServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    QTimer::singleShot(300, socket, [socket] {
                        const QByteArray body = redPng();
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                        socket->disconnectFromHost();
                    });
                });
            }
        });
    }
};

} // namespace

class TestLabelCapturePictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void webBackgroundIsLoadedBeforeTheCapture()
    {
        SlowPictureServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        Json label = decodeLabelJson(R"({"width":40,"height":30})");
        label["bgImagePath"] = QStringLiteral("http://127.0.0.1:%1/bg.png").arg(server.serverPort()).toStdString();

        const QImage picture = captureLabelImage(label);
        QCOMPARE(picture.pixel(1200, 900), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(TestLabelCapturePictures)
#include "test_label_capture_pictures.moc"
