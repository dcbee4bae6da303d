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
#include <QtTest>

namespace {

const QString storedToken = QStringLiteral("tok-3e7d1c0b9a88");
const QString profilePath = QStringLiteral("/api/apis/profile/info");

// The login token as it is when the watched window is first shown.
class TokenWhenShown : public QObject {
public:
    std::optional<std::optional<QString>> token;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !token)
            token = CloudAuthStorage::token();
        return QObject::eventFilter(watched, event);
    }
};

TokenProtector::Answer storeAnswer(const std::function<void(TokenProtector::Callback)> &operation)
{
    return awaitCallback<TokenProtector::Answer>(operation);
}

} // namespace

// The program's start with a login token kept by the real credential store (scripts/test-services.sh starts a
// Secret Service for the tests).
class TestStartUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theStoredLoginIsBackWhenTheWindowShows()
    {
        const QString service = QStringLiteral("QembraTest-start-%1").arg(QCoreApplication::applicationPid());
        KeychainTokenProtector store(service);
        if (storeAnswer([&](TokenProtector::Callback done) { store.write(storedToken, std::move(done)); }).status !=
            TokenProtector::Status::Done)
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
        TokenWhenShown whenShown;
        session->window->installEventFilter(&whenShown);
        QVERIFY(!session->window->isVisible());
        QTRY_VERIFY(session->window->isVisible());
        QCOMPARE(whenShown.token, std::optional<std::optional<QString>>(storedToken));
        QVERIFY(!console.text().contains(QStringLiteral("has not answered")));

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
};

QEMBRA_TEST_MAIN(TestStartUp)
#include "test_start_up.moc"
