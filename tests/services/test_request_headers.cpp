/*
 * Checks which headers and time limits a request profile produces, mostly by sending a request to
 * a local server and reading back what arrived. One helper sends a call under a given profile and
 * returns the recorded request; where the wire cannot show the point, the test looks at the built
 * QNetworkRequest instead. The server and the stored token outlive the single test, so a test that
 * depends on the token sets or clears it first and takes the last recorded request as its own.
 */
#include "helper_token_doubles.h"
#include "support/caught.h"
#include "support/http_server.h"
#include "support/test_main.h"

#include "services/cloud_auth_storage.h"
#include "services/request_headers.h"
#include "services/service_call.h"

#include <QtTest>

class TestRequestHeaders : public QObject {
    Q_OBJECT
private:
    // Shared by all tests of the class, so its requests pile up; tests compare counts with an
    // earlier value or read the last entry rather than expect a fixed total.
    TestHttpServer _server;

    // Without a content type the call goes out as JSON through sendServiceCall. With one, the
    // request is built by hand and sent through sendHttpCall with the form body "a=1", since
    // ServiceCall is used here for JSON bodies.
    RecordedRequest send(RequestProfile profile, const QByteArray &contentType = {})
    {
        _server.answerInOrder({ScriptedAnswer::json(R"({"code":200})")});
        const qsizetype before = _server.requests().size();
        Caught<HttpAnswer> answer;
        ServiceCall call;
        call.method = "POST";
        call.baseUrl = _server.baseUrl();
        call.path = QStringLiteral("/any");
        call.profile = profile;
        call.jsonBody = Json::object();
        if (contentType.isEmpty()) {
            sendServiceCall(call, this, answer.callback());
        } else {
            const ServiceAddress address = serviceCallAddress(call);
            sendHttpCall(
                {"POST", buildServiceRequest(profile, address.url, contentType), "a=1", requestTimeLimits(profile)},
                this, answer.callback());
        }
        // Exactly one more request must have been recorded; only then is last() below sure to be
        // the one just sent.
        if (!answer.wait() || _server.requests().size() != before + 1)
            qFatal("the request did not arrive");
        return _server.requests().last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
        qputenv("QEMBRA_AI_ACCESS_KEY", "0f8fad5b-d9cb-469f-a165-70867728950e");
    }

    void labelRequestsCarryTheBearerTokenAndLanguage_data()
    {
        // The profile travels as an int, which a QTest column takes without a meta type being
        // registered for the enum.
        QTest::addColumn<int>("profile");
        QTest::newRow("labels and folders") << int(RequestProfile::LabelService);
        QTest::newRow("feedback") << int(RequestProfile::Feedback);
        QTest::newRow("sticker lists") << int(RequestProfile::StickerList);
        QTest::newRow("profile") << int(RequestProfile::Profile);
    }

    void labelRequestsCarryTheBearerTokenAndLanguage()
    {
        QFETCH(int, profile);
        CloudAuthStorage::persist(QStringLiteral("tok-123"));
        const RecordedRequest request = send(RequestProfile(profile));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-123"));
        QCOMPARE(request.header("Accept-Language"), apiAcceptLanguageHeader().toUtf8());
        // The comparison above would also pass if both sides were empty.
        QVERIFY(!request.header("Accept-Language").isEmpty());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    // A redirect to another port is a redirect to another origin. The token must not travel there,
    // while a redirect within the same server is followed with the token still attached.
    void tokenFollowsRedirectsOnlyToTheSameOrigin()
    {
        CloudAuthStorage::persist(QStringLiteral("tok-123"));
        TestHttpServer elsewhere;
        elsewhere.answerInOrder({ScriptedAnswer::json(R"({"code":200})")});
        // The handler refers to the local server "elsewhere", which is gone when this test ends.
        // Later tests must script the shared server anew before they send, as send() does.
        _server.answerWith([&](const RecordedRequest &request) {
            if (request.rawPath == "/away")
                return ScriptedAnswer::redirect(elsewhere.baseUrl() + QStringLiteral("/taken"));
            if (request.rawPath == "/here")
                return ScriptedAnswer::redirect(_server.baseUrl() + QStringLiteral("/moved"));
            return ScriptedAnswer::json(R"({"code":200})");
        });
        const auto call = [this](const QString &path) {
            Caught<HttpAnswer> answer;
            ServiceCall request;
            request.method = "GET";
            request.baseUrl = _server.baseUrl();
            request.path = path;
            request.profile = RequestProfile::LabelService;
            sendServiceCall(request, this, answer.callback());
            if (!answer.wait())
                qFatal("no answer");
            return answer.value();
        };

        const HttpAnswer away = call(QStringLiteral("/away"));
        // The refused redirect surfaces as the 302 itself together with a transport failure, and
        // the second server sees no request at all.
        QCOMPARE(away.status, 302);
        QVERIFY(away.transportFailed);
        QVERIFY(elsewhere.requests().isEmpty());

        const HttpAnswer here = call(QStringLiteral("/here"));
        QCOMPARE(here.status, 200);
        QCOMPARE(_server.requests().last().rawPath, QByteArray("/moved"));
        // The last request is the one made after the redirect, so this shows that the header was
        // sent again.
        QCOMPARE(_server.requests().last().header("Authorization"), QByteArray("Bearer tok-123"));
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // A missing token does not drop the header: it is sent with an empty token part, and the blank
    // after "Bearer" stays.
    void withoutATokenTheHeaderIsTheWordAndOneBlank()
    {
        CloudAuthStorage::clear();
        QCOMPARE(send(RequestProfile::LabelService).header("Authorization"), QByteArray("Bearer "));
    }

    void codeAndLoginRequestsCarryNoAuthorization()
    {
        // A token is stored on purpose, so the missing header must come from the profile and not
        // from an empty store.
        CloudAuthStorage::persist(QStringLiteral("tok-123"));
        const RecordedRequest request = send(RequestProfile::AccountLogin, "application/x-www-form-urlencoded");
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Accept-Language"), apiAcceptLanguageHeader().toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void aiRequestsCarryTheAccessKeyAsItIs()
    {
        CloudAuthStorage::persist(QStringLiteral("tok-123"));
        const RecordedRequest request = send(RequestProfile::AiGeneration);
        // The key is sent without the word "Bearer", and the stored login token is ignored for
        // this profile.
        QCOMPARE(request.header("Authorization"), QByteArray("0f8fad5b-d9cb-469f-a165-70867728950e"));
        // Qt's HTTP layer adds an "Accept-Language" of its own to every request that has none.
        const QNetworkRequest built = buildServiceRequest(RequestProfile::AiGeneration, QUrl(_server.baseUrl()));
        QVERIFY(!built.hasRawHeader("Accept-Language"));
    }

    // The built request keeps the token it was given: storing "tok-new" afterwards does not alter
    // it. A request that should carry a new token has to be built again.
    void headersAreTakenWhenTheRequestIsBuilt()
    {
        CloudAuthStorage::persist(QStringLiteral("tok-old"));
        const QNetworkRequest request = buildServiceRequest(RequestProfile::LabelService, QUrl(_server.baseUrl()));
        CloudAuthStorage::persist(QStringLiteral("tok-new"));
        QCOMPARE(request.rawHeader("Authorization"), QByteArray("Bearer tok-old"));
    }

    void timeLimitsScale()
    {
        using std::chrono::milliseconds;
        setRequestTimeLimitScale(0.01);
        const RequestTimeLimits login = requestTimeLimits(RequestProfile::AccountLogin);
        // The scale is global, so it is set back before the first check: a failing check returns
        // at once and would leave the other tests with shortened limits.
        setRequestTimeLimitScale(1.0);
        QVERIFY(!login.connect);
        // At a scale of 0.01 the result is 300 ms, so the unscaled limit for sending and receiving
        // is 30 seconds; the login profile has no connect limit to scale.
        QCOMPARE(login.send, std::optional<milliseconds>(milliseconds(300)));
        QCOMPARE(login.receive, std::optional<milliseconds>(milliseconds(300)));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestRequestHeaders)
#include "test_request_headers.moc"
