#include "support/http_server.h"
#include "support/test_main.h"

#include "platform/drawing_threads.h"
#include "services/http_exchange.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QtTest>

// A call still under way when the program leaves ends before the application object goes: its client, and with it
// Qt's HTTP thread (which may still be starting), is deleted on the leaving path, and the call answers nothing.
class TestCallsEndWithProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCallUnderWayEndsOnTheLeavingPath()
    {
        TestHttpServer server;
        bool answer = false;
        ScriptedAnswer held = ScriptedAnswer::json("{}");
        held.heldUntil = [&answer] { return answer; };
        server.answerInOrder({held});
        bool answered = false;
        HttpCall call;
        call.method = "GET";
        call.request = QNetworkRequest(QUrl(server.baseUrl() + "/held"));
        sendHttpCall(call, nullptr, [&answered](const HttpAnswer &) { answered = true; });
        QTRY_COMPARE(server.requests().size(), 1);
        const QList<QNetworkAccessManager *> clients =
            endedBeforeApplication()->findChildren<QNetworkAccessManager *>();
        QCOMPARE(clients.size(), 1);
        const QPointer<QNetworkAccessManager> client = clients.first();
        // What the leaving path deletes first.
        delete endedBeforeApplication();
        QVERIFY(!client);
        answer = true;
        QCoreApplication::processEvents();
        QVERIFY(!answered);
        // A call made afterwards goes on as before.
        server.answerInOrder({ScriptedAnswer::json("{}")});
        sendHttpCall(call, nullptr, [&answered](const HttpAnswer &) { answered = true; });
        QTRY_VERIFY(answered);
    }
};

QEMBRA_TEST_MAIN(TestCallsEndWithProgram)
#include "test_calls_end_with_program.moc"
