/*
 * Drives the account, feedback and AI clients over HTTP and checks both sides: the request a
 * client sends and the result its callback receives. A test scripts the server's answers, makes
 * the call through awaitCallback, which hands the callback's result back as a value, and then
 * looks at the last recorded request. The bearer token is stored once for the whole class, while
 * the server is new for each test and data row, so the service addresses are set again each time.
 * Bodies are compared byte for byte, so key order and the spelling of numbers count.
 */
#include "helper_token_doubles.h"
#include "support/caught.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "services/ai_label_service.h"
#include "services/cloud_auth_storage.h"
#include "services/feedback_submit_service.h"
#include "services/hubo_auth_apis.h"
#include "services/hubo_profile_api.h"

#include <QtTest>

using Pairs = QList<std::pair<QString, QString>>;

// The account, feedback and AI clients, against a real HTTP server on 127.0.0.1.
class TestAccountFeedbackAi : public QObject {
    Q_OBJECT
private:
    // Made in init() and deleted in cleanup(), which QtTest runs around each data row as well, so
    // the recorded requests start empty every time.
    TestHttpServer *_server = nullptr;
    SettingsSandbox _settings;

    // Needs a request already recorded, since last() on an empty list is undefined: call it after
    // the awaited call has returned.
    const RecordedRequest &sent() const { return _server->requests().last(); }

    // Gives the callback's result as a return value. The abort test starts its first request
    // without this helper, because it has to act between the start and the result.
    AiGenerateResult generate(const AiGenerateRequest &request, RequestCancellation *cancellation = nullptr)
    {
        return awaitCallback<AiGenerateResult>(
            [&](auto done) { AILabelService::generate(request, cancellation, this, done); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The double goes in before persist(), so that the token is written to it and not to a
        // real store. The profile and feedback tests then expect this token as "Bearer tok".
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
        CloudAuthStorage::persist(QStringLiteral("tok"));
    }

    void init()
    {
        _server = new TestHttpServer;
        // The address belongs to this test's server; one left from the test before would name a
        // server already deleted.
        for (const char *name : {"QEMBRA_LABEL_SERVICE_URL", "QEMBRA_ACCOUNT_SERVICE_URL", "QEMBRA_AI_SERVICE_URL"})
            qputenv(name, _server->baseUrl().toUtf8());
        qputenv("QEMBRA_AI_ACCESS_KEY", "raw-key");
    }

    void cleanup() { delete _server; }

    void logInBodiesAreJsonOrFormEncoded()
    {
        // Only the first call's result is compared with this answer. The four calls after it are
        // checked for the request they send.
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200,"data":{"token":12}})")});
        const auto phone = awaitCallback<ServiceResult<QString>>(
            [&](auto done) { HuboPhoneAuthApi::loginWithPhone("+8613800000000", "12 34", this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/phone_register"));
        QCOMPARE(sent().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The plus goes out as %2B, because a form decoder reads a bare + as a space, and the
        // space goes out as %20. Decoding the body must give back the phone number and code as
        // passed in.
        QCOMPARE(sent().body, QByteArray("phone=%2B8613800000000&code=12%2034"));
        QCOMPARE(sent().formItems(), Pairs({{"phone", "+8613800000000"}, {"code", "12 34"}}));
        // A token is already stored at this point, yet a log-in request must not carry it.
        QVERIFY(!sent().hasHeader("Authorization"));
        QVERIFY(sent().hasHeader("Accept-Language"));
        // The server sent the token as the number 12; the client hands it on as text.
        QCOMPARE(phone.value, std::optional<QString>("12"));

        awaitCallback<ServiceFlag>([&](auto done) { HuboPhoneAuthApi::sendVerificationCode("+86 1", this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/get_phone_code"));
        QCOMPARE(sent().body, QByteArray("phone=%2B86%201"));

        awaitCallback<ServiceFlag>([&](auto done) { HuboEmailAuthApi::sendLoginCode("a@b.c", this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/get_email_code"));
        QCOMPARE(sent().header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(sent().body, QByteArray(R"({"email":"a@b.c","type":"login"})"));

        awaitCallback<ServiceResult<QString>>(
            [&](auto done) { HuboEmailAuthApi::loginWithEmail("a@b.c", "99", this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/email_register"));
        QCOMPARE(sent().body, QByteArray(R"({"email":"a@b.c","code":"99"})"));

        awaitCallback<ServiceResult<QString>>(
            [&](auto done) { HuboPasswordAuthApi::loginWithPassword("me", "p+w", this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/password_login"));
        QCOMPARE(sent().body, QByteArray(R"({"account":"me","password":"p+w"})"));
        QVERIFY(!sent().hasHeader("Authorization"));
    }

    // An empty error stands for success. The accepted code is the number 200: the text "200" is a
    // failure here, and having no msg to show it reports "failed".
    void codeRequestAnswers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("code 200") << ScriptedAnswer::json(R"({"code":200})") << std::optional<QString>();
        QTest::newRow("code 200 as text")
            << ScriptedAnswer::json(R"({"code":"200"})") << std::optional<QString>("failed");
        // A msg that is not text still reaches the user: the number 7 becomes "7".
        QTest::newRow("numeric msg") << ScriptedAnswer::json(R"({"code":500,"msg":7})") << std::optional<QString>("7");
        QTest::newRow("not JSON") << ScriptedAnswer{200, "ok", "text/plain"}
                                  << std::optional<QString>("invalid response");
        // The body is read even under an HTTP error status, so the server's own msg wins over a
        // general text.
        QTest::newRow("HTTP 401 with msg")
            << ScriptedAnswer::json(R"({"msg":"wrong"})", 401) << std::optional<QString>("wrong");
    }

    void codeRequestAnswers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(std::optional<QString>, error);
        _server->answerInOrder({answer});
        const auto result =
            awaitCallback<ServiceFlag>([&](auto done) { HuboEmailAuthApi::sendLoginCode("a@b.c", this, done); });
        // The flag is set in both outcomes, true without an error and false with one, so a caller
        // cannot take a present value for success.
        QCOMPARE(result.value, std::optional<bool>(!error));
        QCOMPARE(result.error, error);
    }

    void logInAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("text token") << QByteArray(R"({"code":200,"data":{"token":"t"}})") << std::optional<QString>("t")
                                    << std::optional<QString>();
        // An empty token counts as none and gives an error, although the code is 200; otherwise
        // the user would seem logged in with nothing to send.
        QTest::newRow("empty token") << QByteArray(R"({"code":200,"data":{"token":""}})") << std::optional<QString>()
                                     << std::optional<QString>("no token");
        QTest::newRow("no data") << QByteArray(R"({"code":200})") << std::optional<QString>()
                                 << std::optional<QString>("no data");
        QTest::newRow("code 401") << QByteArray(R"({"code":401,"msg":"who"})") << std::optional<QString>()
                                  << std::optional<QString>("who");
    }

    void logInAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, token);
        QFETCH(std::optional<QString>, error);
        _server->answerInOrder({ScriptedAnswer::json(body)});
        const auto result = awaitCallback<ServiceResult<QString>>(
            [&](auto done) { HuboPasswordAuthApi::loginWithPassword("me", "pw", this, done); });
        QCOMPARE(result.value, token);
        QCOMPARE(result.error, error);
    }

    void profileReadsEitherSpelling()
    {
        // A null nickName does not hide nick_name, so the name is "Li", and the numeric phone 138
        // becomes text. The second answer has a name too, but its code 401 must keep it from being
        // used.
        _server->answerInOrder(
            {ScriptedAnswer::json(R"({"code":200,"data":{"nickName":null,"nick_name":"Li","phoneNumber":138}})"),
             ScriptedAnswer::json(R"({"code":401,"data":{"nickName":"x"}})")});
        const auto profile =
            awaitCallback<HuboProfileResult>([&](auto done) { HuboProfileApi::fetchProfile(this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/profile/info"));
        QCOMPARE(sent().header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(profile.nickName, std::optional<QString>("Li"));
        QCOMPARE(profile.phone, std::optional<QString>("138"));
        const auto refused =
            awaitCallback<HuboProfileResult>([&](auto done) { HuboProfileApi::fetchProfile(this, done); });
        QVERIFY(!refused.nickName && !refused.phone);
    }

    void feedbackSendsContactOnlyWhenNotBlank()
    {
        // Feedback takes the code as text, unlike the log-in code request, where "200" in quotes
        // is a failure. The contact of three spaces is left out of the body altogether, not sent
        // as an empty string.
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":"200"})")});
        const auto sentWithout = awaitCallback<ServiceFlag>(
            [&](auto done) { FeedbackSubmitService::submit("   ", "broken", 3, {}, this, done); });
        QCOMPARE(sent().rawPath, QByteArray("/app/flutter/feedback/submit"));
        QCOMPARE(sent().header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(sent().body, QByteArray(R"({"feedbackType":3,"description":"broken","imageUrls":[]})"));
        QCOMPARE(sentWithout.value, std::optional<bool>(true));

        // A contact with something in it is sent without its outer spaces: " me@x " becomes
        // "me@x".
        awaitCallback<ServiceFlag>(
            [&](auto done) { FeedbackSubmitService::submit(" me@x ", "d", 1, {"https://a"}, this, done); });
        QCOMPARE(sent().body,
                 QByteArray(
                     "{\"feedbackType\":1,\"description\":\"d\",\"imageUrls\":[\"https://a\"],\"contact\":\"me@x\"}"));

        // A 401 in the body's code gives the fixed error "cloud_unauthorized", which a caller can
        // compare with.
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":"401"})")});
        const auto refused =
            awaitCallback<ServiceFlag>([&](auto done) { FeedbackSubmitService::submit("", "d", 1, {}, this, done); });
        QCOMPARE(refused.error, std::optional<QString>("cloud_unauthorized"));
    }

    void aiBodyVariants_data()
    {
        QTest::addColumn<AiGenerateRequest>("request");
        QTest::addColumn<QByteArray>("body");
        AiGenerateRequest plain;
        plain.description = "shelf";
        QTest::newRow("description only") << plain << QByteArray(R"({"description":"shelf","deepThinking":false})");
        // An empty list and an empty prompt must give the same bytes as fields never set, so a
        // first request does not look like a continuation.
        AiGenerateRequest empty = plain;
        empty.existingElements = Json::array();
        empty.lastPrompt = "";
        QTest::newRow("empty elements and prompt")
            << empty << QByteArray(R"({"description":"shelf","deepThinking":false})");
        AiGenerateRequest full = plain;
        full.deepThinking = true;
        // Whole sides are written as doubles, 40 as 40.0, and the element's 1.0 must not shrink to
        // 1 on its way through.
        full.paperWidth = 40;
        full.paperHeight = 30;
        full.existingElements = Json::parse(R"([{"id":"e1","x":1.0}])");
        full.lastPrompt = "before";
        QTest::newRow("continuation")
            << full
            << QByteArray(
                   R"({"description":"shelf","deepThinking":true,"paperWidth":40.0,"paperHeight":30.0,"existingElements":[{"id":"e1","x":1.0}],"lastPrompt":"before"})");
    }

    void aiBodyVariants()
    {
        QFETCH(AiGenerateRequest, request);
        QFETCH(QByteArray, body);
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200,"data":{"payload":{"width":40.0}}})")});
        const AiGenerateResult result = generate(request);
        QCOMPARE(sent().rawPath, QByteArray("/orvane/label/aiGenerate"));
        QCOMPARE(sent().body, body);
        // The AI service gets the access key from the environment as it is, with no "Bearer"
        // before it and not the stored account token.
        QCOMPARE(sent().header("Authorization"), QByteArray("raw-key"));
        // The result is the inner payload map, without the code and data around it.
        QCOMPARE(result.payload, std::optional<Json>(Json::parse(R"({"width":40.0})")));
        QVERIFY(!result.error && !result.cancelled);
    }

    // Three outcomes without a payload are not failures: an empty body, a 200 without data and
    // another numeric code. A value of the wrong kind, a body that is not JSON or an HTTP error is
    // one.
    void aiAnswers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("failed");
        QTest::newRow("empty body") << ScriptedAnswer{200, {}, "application/json"} << false;
        QTest::newRow("code 200 without data") << ScriptedAnswer::json(R"({"code":200})") << false;
        QTest::newRow("another code") << ScriptedAnswer::json(R"({"code":500,"data":{"payload":{}}})") << false;
        QTest::newRow("code 200 as text") << ScriptedAnswer::json(R"({"code":"200"})") << true;
        QTest::newRow("data a list") << ScriptedAnswer::json(R"({"code":200,"data":[]})") << true;
        QTest::newRow("payload a text") << ScriptedAnswer::json(R"({"code":200,"data":{"payload":"x"}})") << true;
        QTest::newRow("not JSON") << ScriptedAnswer{200, "hello", "text/plain"} << true;
        // The HTTP status decides before the body does: the code 200 inside does not rescue it.
        QTest::newRow("HTTP 500") << ScriptedAnswer::json(R"({"code":200})", 500) << true;
    }

    void aiAnswers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, failed);
        _server->answerInOrder({answer});
        AiGenerateRequest request;
        request.description = "x";
        const AiGenerateResult result = generate(request);
        // Holds for each row, failed or not, so a caller has to cope with a result that has
        // neither payload nor error.
        QVERIFY(!result.payload && !result.cancelled);
        QCOMPARE(result.error.has_value(), failed);
        if (failed)
            QVERIFY2(!result.error->trimmed().isEmpty(), "a failure says why");
    }

    void anAbortIsACancellation()
    {
        _server->answerInOrder({ScriptedAnswer{200, R"({"code":200})", "application/json", 10000}});
        RequestCancellation cancellation;
        AiGenerateRequest request;
        request.description = "x";
        // Catches the result without blocking, which leaves room to cancel while the request is
        // under way.
        Caught<AiGenerateResult> running;
        AILabelService::generate(request, &cancellation, this, running.callback());
        // Waits until the server has the request. Cancelling earlier would test the case of a
        // request not yet sent, which comes further down.
        QTRY_VERIFY(!_server->requests().isEmpty());
        cancellation.cancel();
        QVERIFY(running.wait());
        const AiGenerateResult &result = running.value();
        QVERIFY(result.cancelled);
        // A cancellation is an outcome of its own: it brings no error text, so the user is not
        // shown a failure for their own choice.
        QVERIFY(!result.error && !result.payload);

        // Cancelled before it starts, nothing is sent.
        const qsizetype sentBefore = _server->requests().size();
        // The same object is passed again and still counts as cancelled, so a new generation needs
        // a new one.
        const AiGenerateResult again = generate(request, &cancellation);
        QVERIFY(again.cancelled);
        QCOMPARE(_server->requests().size(), sentBefore);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestAccountFeedbackAi)
#include "test_account_feedback_ai.moc"
