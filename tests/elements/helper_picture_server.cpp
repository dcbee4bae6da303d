/*
 * Serves one fixed body over HTTP on the loopback address, and makes PNG bytes and data addresses
 * for pictures that need no server. `PictureServer` listens as soon as it is built, so `address`
 * has a port to name.
 */
#include "helper_picture_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTcpSocket>

PictureServer::PictureServer(QByteArray body, bool answers) : _body(std::move(body)), _answers(answers)
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The blank line ends the request's head. A server told not to answer reads the
                // request and leaves the connection open, so the client goes on waiting.
                if (!socket->readAll().contains("\r\n\r\n") || !_answers)
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(_body.size()) + "\r\n\r\n" + _body);
                // Closes once the bytes still waiting have been written.
                socket->disconnectFromHost();
            });
        }
    });
}

QString PictureServer::address(const QString &name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(name);
}

quint16 refusedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    // The system picked this port as free, and closing the probe leaves it without a listener.
    probe.close();
    return port;
}

QByteArray pngOfColour(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString dataAddress(const QByteArray &png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
