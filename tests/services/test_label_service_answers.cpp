/*
 * Drives the client functions of the label and account services against a scripted HTTP server and
 * checks what they report back and what they put on the wire. A test queues answers on the server,
 * makes a call, waits for its callback by way of a catcher object, then compares the result or the
 * recorded requests. The server's address reaches the client through environment variables, so
 * these must be set before the call starts. Each test and each data row gets its own server, which
 * keeps scripts and recorded requests apart. Tables pair an answer with the expected error text,
 * where "*" stands for wording that is not compared literally.
 */
#include "support/caught.h"
#include "support/console_capture.h"
#include "support/http_server.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "platform/translations.h"
#include "services/hubo_auth_apis.h"
#include "services/hubo_oss_upload_api.h"
#include "services/service_call.h"
#include "services/service_errors.h"

#include <QtTest>

#include <stdexcept>

// The answer rules of the label service, against a real HTTP server on 127.0.0.1.
class TestLabelServiceAnswers : public QObject {
    Q_OBJECT
private:
    // Owned by the fixture: init() creates it and cleanup() deletes it. QtTest runs both around
    // every data row, so each row starts with no queued answers and no recorded requests.
    TestHttpServer *_server = nullptr;

    // Turns the asynchronous call into a blocking one by waiting for the callback. The tests queue
    // the server's answer before they call this.
    ServiceResult<Json> call(const QString &path = QStringLiteral("/app/flutter/label/list"))
    {
        Caught<ServiceResult<Json>> result;
        ServiceCall request;
        request.path = path;
        // The test object is the context of the call; destroyedContextGetsNoAnswer() shows that a
        // call whose context is gone delivers nothing.
        callLabelService(request, this, result.callback());
        // QVERIFY cannot be used here, since on failure it returns without a value. Reading the
        // result without an answer would be meaningless, so the run stops instead.
        if (!result.wait())
            qFatal("no answer arrived");
        return result.value();
    }

private Q_SLOTS:
    void init()
    {
        // Full-length time limits are the starting point of each row; only the timeout row
        // shortens them.
        setRequestTimeLimitScale(1.0);
        _server = new TestHttpServer;
        // Some tests replace or remove this variable, so it is set again for each row, now with
        // the address of the new server.
        qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
    }

    void cleanup()
    {
        // cleanup() runs after a failed check too. That is why the time limits are restored here
        // and not at the end of the test that shortens them, where a failing QCOMPARE would return
        // before reaching the reset.
        delete _server;
        setRequestTimeLimitScale(1.0);
    }

    void answerRules_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: success; "*": the client's own description

        const QByteArray json = "application/json";
        // Unauthorized wins over everything else in the answer: the status is enough with an
        // unreadable body, and a msg such as "expired" does not replace the fixed error.
        QTest::newRow("HTTP 401 with a text body")
            << 401 << QByteArray("text/plain") << QByteArray("nope") << "cloud_unauthorized";
        QTest::newRow("HTTP 401 with a JSON msg")
            << 401 << json << QByteArray(R"({"msg":"expired"})") << "cloud_unauthorized";
        // The code is also read as text when it signals a failure: "401" counts as 401. Success is
        // stricter, as the row with "200" as text shows.
        QTest::newRow("code text 401 at 200") << 200 << json << QByteArray(R"({"code":"401"})") << "cloud_unauthorized";
        QTest::newRow("code 401 before its msg")
            << 200 << json << QByteArray(R"({"code":401,"msg":"m"})") << "cloud_unauthorized";
        // An envelope that fails without a usable msg, be it missing or null, gets the plain text
        // "failed". A msg that is a number is still used, so 12 becomes "12".
        QTest::newRow("code 500 without msg") << 200 << json << QByteArray(R"({"code":500})") << "failed";
        QTest::newRow("code 500 with null msg") << 200 << json << QByteArray(R"({"code":500,"msg":null})") << "failed";
        QTest::newRow("numeric msg") << 200 << json << QByteArray(R"({"code":500,"msg":12})") << "12";
        QTest::newRow("code 200 as text is no success") << 200 << json << QByteArray(R"({"code":"200"})") << "failed";
        // At HTTP 500 the msg of a JSON body becomes the error. Without one, or when the body is
        // not declared as JSON, the client describes the failure itself; text that merely looks
        // like JSON is not searched for a msg.
        QTest::newRow("HTTP 500 with a JSON msg")
            << 500 << json << QByteArray(R"({"msg":"server down"})") << "server down";
        QTest::newRow("HTTP 500 without msg") << 500 << json << QByteArray(R"({"code":500})") << "*";
        QTest::newRow("HTTP 500 with a msg in a text body")
            << 500 << QByteArray("text/plain") << QByteArray(R"({"msg":"x"})") << "*";
        // At HTTP 200 the content type must be JSON and the body must parse to an object. A list,
        // an empty body or a cut-off one ends as an invalid response.
        QTest::newRow("JSON in a text body")
            << 200 << QByteArray("text/plain") << QByteArray(R"({"code":200})") << "invalid response";
        QTest::newRow("malformed JSON") << 200 << json << QByteArray("{\"code\":") << "invalid response";
        QTest::newRow("a JSON list") << 200 << json << QByteArray("[1,2]") << "invalid response";
        QTest::newRow("an empty body") << 200 << json << QByteArray() << "invalid response";
        QTest::newRow("success") << 200 << json << QByteArray(R"({"code":200,"data":{"id":"a"}})") << "";
        // The code is compared as a number, so 200.0 equals 200, and a charset parameter after the
        // media type does no harm.
        QTest::newRow("success with a real 200 and charset")
            << 200 << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"code":200.0})") << "";
    }

    void answerRules()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        _server->answerInOrder({{status, body, contentType}});

        const ServiceResult<Json> result = call();
        if (error.isEmpty()) {
            QVERIFY2(result.succeeded(), qPrintable(result.error.value_or(QString())));
            // The value is the whole envelope, code included, not just its data. Both sides are
            // dumped from parsed JSON, so spacing in the body cannot matter.
            QCOMPARE(result.value->dump(), Json::parse(body.toStdString()).dump());
        } else if (error == QLatin1String("*")) {
            QVERIFY(!result.succeeded());
            QVERIFY(!result.error->isEmpty());
            // The client's own description must not quote the body. The row with {"msg":"x"} as
            // plain text would be caught here if it did.
            QVERIFY(!result.error->contains(QLatin1String("msg")));
            // These failures did get an HTTP answer, so neither the network error nor the
            // invalid-response text would be right for them.
            QVERIFY(*result.error != ServiceError::networkError && *result.error != ServiceError::invalidResponse);
        } else {
            QCOMPARE(result.error, std::optional<QString>(error));
            // A failed result carries no value, even where the body was valid JSON.
            QVERIFY(!result.value);
        }
    }

    // The service holds a newer version than the one sent: by its HTTP status or its code, marked as a conflict.
    void aVersionConflictIsMarked_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("HTTP 409 with a msg") << 409 << QByteArray(R"({"code":409,"msg":"you hold 4, we hold 5"})")
                                             << "you hold 4, we hold 5";
        // With no body there is no msg to show, so the conflict has a fixed text of its own
        // instead of "failed". The same text appears for code 409 without a msg at HTTP 200.
        QTest::newRow("HTTP 409 without a body") << 409 << QByteArray() << "version conflict";
        QTest::newRow("code 409 at 200") << 200 << QByteArray(R"({"code":409})") << "version conflict";
        QTest::newRow("code 500 is none") << 200 << QByteArray(R"({"code":500,"msg":"x"})") << "x";
    }

    void aVersionConflictIsMarked()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        _server->answerInOrder({{status, body, "application/json"}});
        const ServiceResult<Json> result = call();
        QCOMPARE(result.error, std::optional<QString>(error));
        // The expectation is derived from the row: {"code":409} at status 200 contains "409" and
        // expects a conflict, while code 500 expects none. A new row that mentions 409 elsewhere
        // in its body, such as in its msg, would also expect a conflict.
        QCOMPARE(result.versionConflict, status == 409 || body.contains("409"));
    }

    // What a failure tells of the service: a refusal it answered with (its envelope's code, or an HTTP 4xx), "not
    // found" only in its own envelope, and an HTTP 5xx as the service failing, which refuses nothing.
    void whatAFailureTellsOfTheService_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("notFound");
        const QByteArray json = "application/json";
        QTest::newRow("HTTP 500 with a msg")
            << 500 << json << QByteArray(R"({"msg":"server down"})") << "server down" << false << false;
        // The HTTP status decides before the envelope does: at 503 the code 404 makes it neither a
        // refusal nor a "not found", though the msg "busy" is still shown.
        QTest::newRow("HTTP 503 with code 404")
            << 503 << json << QByteArray(R"({"code":404,"msg":"busy"})") << "busy" << false << false;
        QTest::newRow("code 500 at 200") << 200 << json << QByteArray(R"({"code":500,"msg":"x"})") << "x" << true
                                         << false;
        QTest::newRow("code 404 at 200") << 200 << json << QByteArray(R"({"code":404,"msg":"label not found"})")
                                         << "label not found" << true << true;
        QTest::newRow("code 404 as text") << 200 << json << QByteArray(R"({"code":"404"})") << "failed" << true << true;
        QTest::newRow("HTTP 404 with code 404")
            << 404 << json << QByteArray(R"({"code":404,"msg":"gone"})") << "gone" << true << true;
        // An HTML page with status 404 carries no envelope, so it says nothing about the label
        // itself: the request counts as refused, but the label is not reported as missing.
        QTest::newRow("HTTP 404, a page")
            << 404 << QByteArray("text/html") << QByteArray("<html>Not Found</html>") << "*" << true << false;
        QTest::newRow("HTTP 400 with a msg")
            << 400 << json << QByteArray(R"({"msg":"bad id"})") << "bad id" << true << false;
    }

    void whatAFailureTellsOfTheService()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(bool, refused);
        QFETCH(bool, notFound);
        _server->answerInOrder({{status, body, contentType}});
        const ServiceResult<Json> result = call();
        QVERIFY(!result.succeeded());
        // The text of a "*" row is left unchecked; its flags are compared below like those of the
        // other rows.
        if (error != QLatin1String("*"))
            QCOMPARE(result.error, std::optional<QString>(error));
        QCOMPARE(result.refused, refused);
        QCOMPARE(result.notFound, notFound);
        // An answer did arrive in each of these rows and none of them is a 409, so neither of
        // these flags may be set.
        QVERIFY(!result.answerLost && !result.versionConflict);
    }

    // A valid answer of the label service and of the account service, padded past the cap: both end as
    // "invalid response".
    void anAnswerPastTheCapIsAnInvalidResponse_data()
    {
        QTest::addColumn<QString>("service");
        QTest::newRow("label list") << "label";
        QTest::newRow("account log-in") << "account";
    }
    void anAnswerPastTheCapIsAnInvalidResponse()
    {
        QFETCH(QString, service);
        // The padding alone is as long as the cap, so the braces, keys and quotes around it push
        // the body over it. The length follows the constant if the cap changes.
        const QByteArray padding(serviceAnswerMaxBytes, 'x');
        const QByteArray body = "{\"code\":200,\"rows\":[],\"data\":{\"token\":\"t\"},\"pad\":\"" + padding + "\"}";
        _server->answerInOrder({ScriptedAnswer::json(body)});
        // The same answer under the cap is a success.
        const QByteArray small = R"({"code":200,"rows":[],"data":{"token":"t"}})";
        // The small answer has the same fields without the padding. Its success proves that the
        // size caused the first failure and not the shape of the envelope.
        if (service == QLatin1String("label")) {
            QCOMPARE(call().error, std::optional<QString>(ServiceError::invalidResponse));
            _server->answerInOrder({ScriptedAnswer::json(small)});
            QVERIFY(call().succeeded());
        } else {
            // The log-in goes to the account service, whose address comes from a separate variable
            // that init() does not set.
            qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
            // Each log-in gets its own catcher, so the second call cannot pick up the result of
            // the first.
            auto logIn = [this] {
                Caught<ServiceResult<QString>> result;
                HuboPasswordAuthApi::loginWithPassword(QStringLiteral("a@b.cn"), QStringLiteral("p"), this,
                                                       result.callback());
                if (!result.wait())
                    qFatal("no answer arrived");
                return result.value();
            };
            QCOMPARE(logIn().error, std::optional<QString>(ServiceError::invalidResponse));
            _server->answerInOrder({ScriptedAnswer::json(small)});
            // The log-in result is the token taken out of the envelope's data, unlike the label
            // call, which hands over the whole envelope.
            QCOMPARE(logIn().value, std::optional<QString>("t"));
        }
    }

    // A failure tells what went wrong in the user's language; Qt's own words and the address go to the console.
    void failuresAreNamedInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("console");
        QTest::newRow("refused connection") << "service_error_unreachable"
                                            << "Connection refused";
        QTest::newRow("no answer in time") << "service_error_timeout"
                                           << "Timed out while receiving";
        QTest::newRow("HTTP 500") << "service_error_status"
                                  << "Internal Server Error";
    }
    void failuresAreNamedInTheUsersLanguage()
    {
        QFETCH(QString, key);
        QFETCH(QString, console);
        // The expected text below is looked up by key, so the translations have to be loaded
        // before the call builds its message.
        loadEnglishTranslations();
        QString base = _server->baseUrl();
        if (key == QLatin1String("service_error_unreachable")) {
            // Nothing listens on this port, so the connection is refused at once and the running
            // test server is left out of it.
            base = QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::closedPort());
        } else if (key == QLatin1String("service_error_timeout")) {
            setRequestTimeLimitScale(0.005); // 60 s to receive becomes 300 ms
            // The answer is held back for 5000 ms, far beyond the shortened limit of 300 ms, so
            // the client gives up first.
            _server->answerInOrder({{200, R"({"code":200})", "application/json", 5000}});
        } else {
            _server->answerInOrder({{500, "oops", "text/plain"}});
        }
        // Set only now because the refused-connection row has replaced the base address; the other
        // two rows keep the server's own.
        qputenv("QEMBRA_LABEL_SERVICE_URL", base.toUtf8());
        // The capture has to exist before the call, or the lines logged during it would be missed.
        const ConsoleCapture captured;
        const ServiceResult<Json> result = call();
        QCOMPARE(result.error, std::optional<QString>(trKey(key, {{QStringLiteral("status"), 500}})));
        QVERIFY(!result.error->contains(QLatin1String("127.0.0.1")));
        QVERIFY2(captured.text().contains(console), qPrintable(captured.text()));
        // The console line holds the full address, path included, which is exactly what the
        // message to the user must leave out.
        QVERIFY(captured.text().contains(base + QStringLiteral("/app/flutter/label/list")));
    }

    void connectionClosedWithoutAnswer()
    {
        // The last flag makes the server close the connection without answering; the status before
        // it is never sent.
        _server->answerInOrder({{200, {}, {}, 0, true}});
        const ServiceResult<Json> result = call();
        QVERIFY(!result.succeeded());
        QVERIFY(!result.error->isEmpty());
        // Qt's HTTP layer itself sends an idempotent request once more over a fresh connection.
        QVERIFY(!_server->requests().isEmpty());
    }

    // The service acts on a request that changes it, then drops the connection before answering: the request
    // reached it once, and the failure says that its answer was lost.
    void aRequestThatChangesTheServiceIsSentOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // None of these bodies has its keys in alphabetical order. As the received bytes are
        // compared with them, the test also requires that key order survives parsing and writing.
        QTest::newRow("label save") << "/app/flutter/label/save" << QByteArray(R"({"title":"T","payload":{}})");
        QTest::newRow("folder create") << "/app/flutter/folder/save" << QByteArray(R"({"parentId":0,"name":"F"})");
        QTest::newRow("label move") << "/app/flutter/label/move" << QByteArray(R"({"id":"a","folderId":2})");
        QTest::newRow("label delete") << "/app/flutter/label/delete" << QByteArray(R"({"id":"a"})");
    }
    void aRequestThatChangesTheServiceIsSentOnce()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        _server->answerInOrder({{200, {}, {}, 0, true}});
        Caught<ServiceResult<Json>> result;
        // The call is built by labelServicePost() rather than by hand, so the rule against sending
        // twice is checked on what that helper sets up. A repeated save could otherwise be carried
        // out twice.
        callLabelService(labelServicePost(path, Json::parse(body.toStdString())), this, result.callback());
        QVERIFY(result.wait());
        // Qt ended the request instead of sending it again: the service saw it once.
        QVERIFY(result.value().answerLost);
        QCOMPARE(_server->requests().size(), 1);
        QCOMPARE(_server->requests().first().body, body);
    }

    void anUploadIsSentOnce()
    {
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        _server->answerInOrder({{200, {}, {}, 0, true}});
        // Must be registered before the upload. QtTest fails the test if the expected warning does
        // not appear, so this also checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[HuboOssUploadApi\\] upload failed: "));
        Caught<std::optional<QString>> address;
        HuboOssUploadApi::uploadBytes("picture", QStringLiteral("a.png"), this, address.callback());
        QVERIFY(address.wait());
        // A failed upload still calls back, with an empty optional in place of the address.
        QVERIFY(!address.value());
        QCOMPARE(_server->requests().size(), 1);
        // The request was received in full before the connection dropped, so its multipart body
        // can be checked as well: one part named "file" with the given file name and bytes.
        const QList<RecordedPart> parts = _server->requests().first().multipartParts();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QByteArray("file"));
        QCOMPARE(parts.first().fileName, QByteArray("a.png"));
        QCOMPARE(parts.first().body, QByteArray("picture"));
        qunsetenv("QEMBRA_ACCOUNT_SERVICE_URL");
    }

    void unconfiguredAddressSendsNothing()
    {
        // init() has just set the variable and sets it again for the next test. The server keeps
        // running so that its empty request list can prove that nothing was sent.
        qunsetenv("QEMBRA_LABEL_SERVICE_URL");
        const ServiceResult<Json> result = call();
        QCOMPARE(result.error, std::optional<QString>(QStringLiteral("the service address is not configured")));
        QVERIFY(_server->requests().isEmpty());
    }

    void tokenIsNotSentInTheClear_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        // Plain http passes only for the local machine. Loopback does not excuse another scheme,
        // as the ftp row shows, and https without a host is refused as well.
        QTest::newRow("https") << "https://labels.example" << true;
        QTest::newRow("http on loopback") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http on localhost") << "http://localhost" << true;
        QTest::newRow("http elsewhere") << "http://labels.example" << false;
        QTest::newRow("another scheme") << "ftp://127.0.0.1" << false;
        QTest::newRow("no host") << "https://" << false;
    }

    void tokenIsNotSentInTheClear()
    {
        QFETCH(QString, base);
        QFETCH(bool, accepted);
        // Only the address is built here and no request is made, so the example hosts are never
        // contacted.
        const ServiceAddress address = serviceAddress(base, QStringLiteral("/app/flutter/label/list"));
        // Refusal and address exclude each other: an accepted base gives a valid URL and no
        // refusal text, a refused one gives a text and an invalid URL.
        QCOMPARE(address.refusal.isEmpty(), accepted);
        QCOMPARE(address.url.isValid(), accepted);
    }

    void labelIdIsOnePathSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("plain") << "abc-1" << QByteArray("/app/flutter/label/abc-1");
        // With its slashes encoded the id stays one segment, so the leading dots cannot climb to a
        // parent path. An open "?" or "#" would end the path and start a query or fragment.
        QTest::newRow("slash and question mark") << "../a/b?c#d" << QByteArray("/app/flutter/label/..%2Fa%2Fb%3Fc%23d");
        // The percent sign is itself encoded, so the literal "%20" in the id becomes "%2520" and
        // is not mistaken for a blank, which becomes "%20".
        QTest::newRow("blank and percent") << "a b%20" << QByteArray("/app/flutter/label/a%20b%2520");
        QTest::newRow("non-ASCII") << "标签" << QByteArray("/app/flutter/label/%E6%A0%87%E7%AD%BE");
    }

    void labelIdIsOnePathSegment()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, rawPath);
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200,"data":{}})")});
        const std::optional<QString> path = appendPathSegment(QStringLiteral("/app/flutter/label"), id);
        QVERIFY(path);
        QVERIFY(call(*path).succeeded());
        // The raw path is compared because a decoded one would show the same text whether or not
        // the slashes had been encoded. It also proves that the URL is not encoded a second time
        // on its way out.
        QCOMPARE(_server->requests().first().rawPath, rawPath);
    }

    // Encoding cannot help these ids: "." and ".." are removed when a URL path is normalized, and
    // an empty id would leave the path of the collection. The caller gets an empty optional and
    // has to handle it before making a call.
    void emptyOrDotIdIsRefused()
    {
        for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")})
            QVERIFY(!appendPathSegment(QStringLiteral("/app/flutter/label"), id));
    }

    void queryParametersKeepOrderAndPlus()
    {
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200})")});
        Caught<ServiceResult<Json>> result;
        ServiceCall request;
        request.path = QStringLiteral("/app/flutter/label/list");
        // The keys are not in alphabetical order, so sorting would show. The title mixes
        // characters that separate parameters with a plus, a blank and a non-ASCII letter.
        request.query = {{"pageSize", "50"}, {"pageNum", "1"}, {"title", "a+b &c=d/é"}};
        callLabelService(request, this, result.callback());
        QVERIFY(result.wait());
        const RecordedRequest &seen = _server->requests().first();
        QCOMPARE(seen.queryKeys(), QStringList({"pageSize", "pageNum", "title"}));
        QCOMPARE(seen.queryValue("title"), QStringLiteral("a+b &c=d/é"));
        // A bare plus in a query is commonly read as a blank, so it has to travel as %2B.
        QVERIFY(seen.rawQuery.contains("a%2Bb"));
    }

    void jsonBodyKeepsNumberKinds()
    {
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200})")});
        Caught<ServiceResult<Json>> result;
        ServiceCall request;
        request.method = "POST";
        request.path = QStringLiteral("/app/flutter/label/save");
        // 40.0 and 1 must arrive written just so; passing them through a single number type would
        // turn 40.0 into 40.
        request.jsonBody = Json::parse(R"({"width":40.0,"columns":1,"title":"标签"})");
        callLabelService(request, this, result.callback());
        QVERIFY(result.wait());
        QCOMPARE(_server->requests().first().method, QByteArray("POST"));
        QCOMPARE(_server->requests().first().body, QByteArray(R"({"width":40.0,"columns":1,"title":"标签"})"));
    }

    void destroyedContextGetsNoAnswer()
    {
        _server->answerInOrder({{200, R"({"code":200})", "application/json", 300}});
        auto *context = new QObject;
        bool called = false;
        ServiceCall request;
        request.path = QStringLiteral("/app/flutter/label/list");
        callLabelService(request, context, [&called](const ServiceResult<Json> &) { called = true; });
        // The context is deleted only once the server has seen the request, so the call is under
        // way at that moment and not merely waiting to start.
        QTRY_COMPARE(_server->requests().size(), 1);
        delete context;
        // Twice the 300 ms delay of the answer, so a callback that was still going to come would
        // have come by now.
        QTest::qWait(600);
        QVERIFY(!called);
    }

    void anErrorInACallbackStaysOutOfTheEventLoop()
    {
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200})")});
        ConsoleCapture console;
        bool called = false;
        ServiceCall request;
        request.path = QStringLiteral("/app/flutter/label/list");
        callLabelService(request, this, [&called](const ServiceResult<Json> &) {
            // Set before the throw, so the wait below ends even though the callback never
            // finishes.
            called = true;
            throw std::runtime_error("unexpected shape");
        });
        // The wait runs the event loop. Qt does not support exceptions passing through it, so the
        // calling code has to catch this one and log its text under its own tag.
        QTRY_VERIFY(called);
        QVERIFY(console.text().contains(QLatin1String("[ServiceCall]")));
        QVERIFY(console.text().contains(QLatin1String("unexpected shape")));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so its moc output is included at the
// end, after the full definition.
QEMBRA_TEST_GUILESS_MAIN(TestLabelServiceAnswers)
#include "test_label_service_answers.moc"
