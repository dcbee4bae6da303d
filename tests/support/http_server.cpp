/*
 * Plays an HTTP server inside the test's own event loop. Bytes of a connection gather on its
 * socket until parseRequest() finds a whole request, which is recorded and then passed to the
 * current rule; the rule's ScriptedAnswer is sent at once, after a delay, or when its condition
 * holds. There is no thread of its own, so nothing is received or sent while the test blocks its
 * event loop. Recording comes before answering, and answerInOrder() depends on that.
 */
#include "http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// A missing key gives an empty string, the same as "key="; hasQueryItem() tells the two apart. Of
// a repeated key the first value is given, and "+" is not turned into a blank.
QString RecordedRequest::queryValue(const QString &key) const
{
    return QUrlQuery(QString::fromLatin1(rawQuery)).queryItemValue(key, QUrl::FullyDecoded);
}

bool RecordedRequest::hasQueryItem(const QString &key) const
{
    return QUrlQuery(QString::fromLatin1(rawQuery)).hasQueryItem(key);
}

// Keys come in the order sent, and a repeated key is listed again, so a test can check both order
// and duplicates.
QStringList RecordedRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &item : QUrlQuery(QString::fromLatin1(rawQuery)).queryItems())
        keys << item.first;
    return keys;
}

QList<std::pair<QString, QString>> RecordedRequest::formItems() const
{
    QList<std::pair<QString, QString>> items;
    // Splitting comes before decoding, so an encoded %26 or %3D inside a value does not cut it.
    // Only the first "=" separates: "a=b=c" gives a and b=c, and a piece without "=" is dropped.
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0)
            items.append(
                {QUrl::fromPercentEncoding(pair.left(equals)), QUrl::fromPercentEncoding(pair.mid(equals + 1))});
    }
    return items;
}

// The value of `key="..."` inside a header value.
static QByteArray headerParameter(const QByteArray &value, const QByteArray &key)
{
    qsizetype start = value.indexOf(key + "=\"");
    // Takes a match only at the start or after a blank or semicolon. When indexOf finds nothing
    // more it gives -1, which also ends the loop.
    while (start > 0 && value.at(start - 1) != ' ' && value.at(start - 1) != ';')
        start = value.indexOf(key + "=\"", start + 1); // "name" inside "filename"
    if (start < 0)
        return {};
    const qsizetype from = start + key.size() + 2;
    return value.mid(from, value.indexOf('"', from) - from);
}

QList<RecordedPart> RecordedRequest::multipartParts() const
{
    const QByteArray type = header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/") || at < 0)
        return {};
    // The 9 is the length of "boundary=". The boundary may be quoted; unquoted, it runs to the end
    // of the header value.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    QList<RecordedPart> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        // Two dashes right after a delimiter mark the closing one, so no part follows.
        if (body.mid(from, 2) == "--")
            break;
        // The line break before a delimiter belongs to the delimiter, so searching for both keeps
        // it out of the part's body. A part with no delimiter after it is not reported.
        const qsizetype next = body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray part = body.mid(from + 2, next - from - 2); // after the line break
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        RecordedPart recorded;
        for (const QByteArray &line : part.left(headEnd).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:")) {
                recorded.name = headerParameter(trimmed, "name");
                recorded.fileName = headerParameter(trimmed, "filename");
            } else if (trimmed.toLower().startsWith("content-type:")) {
                recorded.contentType = trimmed.mid(13).trimmed();
            }
        }
        recorded.body = part.mid(headEnd + 4);
        parts << recorded;
        // Steps over the line break only, so that `from` stands on the delimiter again, as the top
        // of the loop expects.
        from = next + 2;
    }
    return parts;
}

TestHttpServer::TestHttpServer()
{
    // Until a test sets a rule, a request gets a 404 that says why, not a connection that hangs.
    _rule = [](const RecordedRequest &) { return ScriptedAnswer::json(R"({"msg":"no answer scripted"})", 404); };
    // Port 0 lets the system pick a free port, so several servers can run side by side; baseUrl()
    // reads the number back.
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, &TestHttpServer::_accept);
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort());
}

void TestHttpServer::answerWith(std::function<ScriptedAnswer(const RecordedRequest &)> rule)
{
    // Counts for requests that arrive from now on. Answers already held or delayed carry their own
    // copy and are sent unchanged.
    _rule = std::move(rule);
}

void TestHttpServer::answerInOrder(QList<ScriptedAnswer> answers)
{
    _rule = [this, answers](const RecordedRequest &) {
        // The current request is already in _requests, so size - 1 is its index: with two answers,
        // the third request gets index min(2, 1) = 1, the last. The count runs from the server's
        // start, not from this call, and the list must not be empty.
        return answers.at(std::min<qsizetype>(_requests.size() - 1, answers.size() - 1));
    };
}

QList<RecordedRequest> TestHttpServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : _requests) {
        if (QString::fromUtf8(request.rawPath) == path)
            found << request;
    }
    return found;
}

quint16 TestHttpServer::closedPort()
{
    QTcpServer probe;
    // The system picks a free port and the probe gives it up again, so a connection to it is
    // refused.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Parses what has arrived so far; true once one whole request is there.
static bool parseRequest(const QByteArray &buffer, RecordedRequest &request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return false;
    request.method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    const qsizetype question = target.indexOf('?');
    request.rawPath = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon <= 0)
            continue;
        // Only the line end and the blanks after the colon go: trailing blanks of a value are kept.
        QByteArray value = lines.at(i).mid(colon + 1);
        if (value.endsWith('\r'))
            value.chop(1);
        while (value.startsWith(' '))
            value.remove(0, 1);
        // Names are stored in lower case because header() and hasHeader() look them up that way.
        // Of a repeated header the last value stays.
        request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), value);
    }
    // Without a Content-Length the body counts as empty and the request is whole at the blank
    // line. Otherwise the result stays false until that many bytes follow the 4 of the blank line.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    return true;
}

void TestHttpServer::_accept()
{
    // One signal can stand for several waiting connections, so all are taken.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // A request can arrive in pieces, so the bytes are kept on the socket and parsed again
            // from the start with each new piece.
            QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
            socket->setProperty("buffer", buffer);
            RecordedRequest request;
            if (socket->property("answered").toBool() || !parseRequest(buffer, request))
                return;
            // Set before answering, so later bytes on this connection do not record or answer the
            // request twice.
            socket->setProperty("answered", true);
            _requests << request;
            _answer(socket, request);
        });
    }
}

// A status not listed, such as the 409 of a version conflict, goes out with the phrase "Status";
// clients go by the number.
static QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

void TestHttpServer::_answer(QTcpSocket *socket, const RecordedRequest &request)
{
    const ScriptedAnswer answer = _rule(request);
    // The socket deletes itself on disconnect, which can happen while the answer is still held;
    // the pointer is null then and sendInTime does nothing.
    const QPointer<QTcpSocket> alive = socket;
    const auto send = [socket, answer] {
        if (answer.closeWithoutAnswer) {
            socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
        if (!answer.contentType.isEmpty())
            head += "Content-Type: " + answer.contentType + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + answer.body);
        // Closes only after the written bytes have gone out, unlike the abort() above, which drops
        // the connection at once.
        socket->disconnectFromHost();
    };
    const auto sendInTime = [alive, answer, send] {
        if (!alive)
            return;
        // The delay starts when the answer is released, not when the request came. The socket is
        // the timer's context, so the send is dropped if the socket goes first.
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, alive, send);
        else
            send();
    };
    if (answer.heldUntil)
        _held.append({answer.heldUntil, sendInTime});
    else
        sendInTime();
    // Runs for every request, since this one may fulfil the condition of an earlier answer, and
    // its own condition may hold already.
    releaseHeld();
}

void TestHttpServer::releaseHeld()
{
    // The index moves on only past answers that stay, because takeAt() shifts the next one into
    // place. An entry leaves the list before it is sent. Conditions are asked only in this
    // function, so one that turns true between requests needs a call from the test.
    for (qsizetype i = 0; i < _held.size();) {
        if (!_held[i].first()) {
            ++i;
            continue;
        }
        const std::function<void()> send = _held.takeAt(i).second;
        send();
    }
}
