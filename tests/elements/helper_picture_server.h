#pragma once

#include <QByteArray>
#include <QTcpServer>

// A web server on 127.0.0.1 that answers every request with one fixed response, or never answers.
class PictureServer : public QTcpServer {
public:
    explicit PictureServer(QByteArray body, bool answers = true);
    QString address(const QString &name) const;

private:
    QByteArray _body;
    bool _answers;
};

// A 127.0.0.1 port on which nothing listens: connecting is refused.
quint16 refusedLoopbackPort();
// PNG bytes of a picture filled with one colour.
QByteArray pngOfColour(QSize size, QColor colour);
// A data address of PNG bytes.
QString dataAddress(const QByteArray &png);
