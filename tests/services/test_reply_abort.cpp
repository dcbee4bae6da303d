#include "support/http_server.h"
#include "support/test_main.h"

#include "services/reply_abort.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

// A reply ended early by a time limit, a cancellation or its asker going away: one that already failed keeps its
// own failure (and Qt says nothing), one still running ends as cancelled.
class TestReplyAbort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFailedReplyKeepsItsFailure()
    {
        TestHttpServer server;
        server.answerInOrder({ScriptedAnswer::json("{}", 404)});
        QNetworkAccessManager client;
        std::unique_ptr<QNetworkReply> reply(client.get(QNetworkRequest(QUrl(server.baseUrl() + "/missing"))));
        // Between its error and its finished signal, where a time limit or a cancellation can fall under load.
        connect(reply.get(), &QNetworkReply::errorOccurred, reply.get(), [&reply] { abortUnlessFailed(*reply); });
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(reply->error(), QNetworkReply::ContentNotFoundError);
    }

    void aRunningReplyEndsCancelled()
    {
        TestHttpServer server;
        bool answer = false;
        ScriptedAnswer held = ScriptedAnswer::json("{}");
        held.heldUntil = [&answer] { return answer; };
        server.answerInOrder({held});
        QNetworkAccessManager client;
        std::unique_ptr<QNetworkReply> reply(client.get(QNetworkRequest(QUrl(server.baseUrl() + "/held"))));
        QTRY_COMPARE(server.requests().size(), 1);
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        abortUnlessFailed(*reply);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        abortUnlessFailed(*reply);
        QCOMPARE(finished.size(), 1);
        answer = true;
    }
};

QEMBRA_TEST_MAIN(TestReplyAbort)
#include "test_reply_abort.moc"
