#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>

// One part of a multipart form body.
struct RecordedPart {
    QByteArray name;
    QByteArray fileName; // empty for a part that is no file
    QByteArray contentType;
    QByteArray body;
};

// One request as the server saw it.
struct RecordedRequest {
    QByteArray method;
    QByteArray rawPath;                    // still percent-encoded
    QByteArray rawQuery;                   // still percent-encoded
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QString queryValue(const QString &key) const;
    bool hasQueryItem(const QString &key) const;
    QStringList queryKeys() const;
    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }

    // A form-encoded body read as pairs, fully decoded ("+" stays "+").
    QList<std::pair<QString, QString>> formItems() const;
    // The parts of a multipart form body; empty when the body is none.
    QList<RecordedPart> multipartParts() const;
};

// What the server does with a request.
struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;                 // wait before answering
    bool closeWithoutAnswer = false; // drop the connection instead
    QByteArray location = {};        // a Location header
    // Answer only once this holds, asked again whenever another request comes (then `delayMs` counts).
    std::function<bool()> heldUntil = {};

    static ScriptedAnswer json(const QByteArray &body, int status = 200)
    {
        ScriptedAnswer answer;
        answer.status = status;
        answer.body = body;
        return answer;
    }
    static ScriptedAnswer redirect(const QString &to)
    {
        ScriptedAnswer answer;
        answer.status = 302;
        answer.contentType = {};
        answer.location = to.toUtf8();
        return answer;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 that records every request and answers as scripted. Each
// connection carries one request and is closed after the answer.
class TestHttpServer : public QObject {
public:
    TestHttpServer();

    QString baseUrl() const;
    // Answers every request by the given rule (a 404 until one is set).
    void answerWith(std::function<ScriptedAnswer(const RecordedRequest &)> rule);
    // Answers the requests in this order; the last answer repeats.
    void answerInOrder(QList<ScriptedAnswer> answers);

    const QList<RecordedRequest> &requests() const { return _requests; }
    // The requests to one path (compared still percent-encoded), in the order they came.
    QList<RecordedRequest> requestsTo(const QString &path) const;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

    // Sends the held answers whose condition holds now (as every new request does).
    void releaseHeld();

private:
    void _accept();
    void _answer(class QTcpSocket *socket, const RecordedRequest &request);

    QTcpServer _server;
    QList<RecordedRequest> _requests;
    std::function<ScriptedAnswer(const RecordedRequest &)> _rule;
    // Answers waiting for their condition, each with what sends it.
    QList<std::pair<std::function<bool()>, std::function<void()>>> _held;
};
