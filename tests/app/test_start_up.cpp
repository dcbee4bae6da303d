#include "support/caught.h"
#include "support/console_capture.h"
#include "support/loopback_services.h"
#include "support/test_main.h"

#include "app/qembra_application.h"
#include "forms/elided_label.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "services/cloud_auth_storage.h"
#include "services/keychain_token_protector.h"

#include <QTemporaryDir>
#include <QTimer>

#include <QtTest>
#include <utility>

namespace {

const QString storedToken = QStringLiteral("tok-3e7d1c0b9a88");
const QString profilePath = QStringLiteral("/api/apis/profile/info");

// A credential store that holds the stored token and answers a read only when the test lets it: a slow one.
class SlowStore : public TokenProtector {
public:
    explicit SlowStore(QString token) : _token(std::move(token)) {}
    void read(Callback done) override { _held = std::move(done); }
    void write(const QString &, Callback done) override
    {
        QTimer::singleShot(0, [done] { done({}); });
    }
    void remove(Callback done) override
    {
        QTimer::singleShot(0, [done] { done({}); });
    }
    bool answer()
    {
        if (!_held)
            return false;
        std::exchange(_held, {})({Status::Done, _token, {}});
        return true;
    }

private:
    QString _token;
    Callback _held;
};

TokenProtector::Answer storeAnswer(const std::function<void(TokenProtector::Callback)> &operation)
{
    return awaitCallback<TokenProtector::Answer>(operation);
}

} // namespace

// The program's start with a login token kept by a credential store: the real one (scripts/test-services.sh starts
// a Secret Service for the tests), and a slow one.
class TestStartUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theStoredLoginComesBackAfterTheWindowShows()
    {
        const QString service = QStringLiteral("QembraTest-start-%1").arg(QCoreApplication::applicationPid());
        KeychainTokenProtector store(service);
        if (storeAnswer([&](TokenProtector::Callback done) { store.write(storedToken, std::move(done)); }).status
            != TokenProtector::Status::Done)
            QSKIP("no credential store runs here");
        CloudAuthStorage::setProtector(std::make_unique<KeychainTokenProtector>(service));
        LoopbackServices services;
        services.server.answerWith([](const RecordedRequest &request) {
            if (request.rawPath == profilePath.toUtf8())
                return ScriptedAnswer::json(R"({"code":200,"data":{"nickName":"Ada","phonenumber":"13812345678"}})");
            return ScriptedAnswer::json("{}", 404);
        });
        ConsoleCapture console;
        QTemporaryDir instanceFolder;

        const std::unique_ptr<QembraSession> session = startQembra({}, instanceChannelIn(instanceFolder.path()));
        QVERIFY(session);
        QTRY_VERIFY(session->window->isVisible());

        // The home page greets the user of the restored login.
        auto *sidebar = session->window->findChild<HomeRightSidebar *>();
        QVERIFY(sidebar);
        QTRY_COMPARE(sidebar->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
        const QList<RecordedRequest> profile = services.server.requestsTo(profilePath);
        QCOMPARE(profile.size(), 1);
        QCOMPARE(profile.first().header("Authorization"), "Bearer " + storedToken.toUtf8());
        QVERIFY(!console.text().contains(storedToken));

        storeAnswer([&](TokenProtector::Callback done) { store.remove(std::move(done)); });
    }

    // The window shows without waiting for a slow credential store; the recent files ask the cloud only once the
    // stored login is back, so their first request carries it.
    void theWindowShowsAtOnceAndRecentWaitsForTheLogin()
    {
        auto owned = std::make_unique<SlowStore>(storedToken);
        SlowStore *store = owned.get();
        CloudAuthStorage::setProtector(std::move(owned));
        CloudAuthStorage::clear();
        LoopbackServices services;
        services.server.answerWith(
            [](const RecordedRequest &) { return ScriptedAnswer::json(R"({"code":200,"total":0,"rows":[]})"); });
        QTemporaryDir instanceFolder;
        const std::unique_ptr<QembraSession> session = startQembra({}, instanceChannelIn(instanceFolder.path()));
        QVERIFY(session);
        QVERIFY(session->window->isVisible());
        QVERIFY(CloudAuthStorage::restoring());
        QVERIFY(store->answer());
        // The recent files' list (50 a page) went out once, with the login; no cloud list went out without it.
        const auto recentLists = [&] {
            QList<RecordedRequest> lists;
            for (const RecordedRequest &list : services.server.requestsTo(QStringLiteral("/app/flutter/label/list"))) {
                if (list.queryValue(QStringLiteral("pageSize")) == QStringLiteral("50"))
                    lists << list;
            }
            return lists;
        };
        QTRY_COMPARE(recentLists().size(), 1);
        for (const RecordedRequest &list : services.server.requestsTo(QStringLiteral("/app/flutter/label/list")))
            QCOMPARE(list.header("Authorization"), "Bearer " + storedToken.toUtf8());
        CloudAuthStorage::clear();
    }
};

QEMBRA_TEST_MAIN(TestStartUp)
#include "test_start_up.moc"
