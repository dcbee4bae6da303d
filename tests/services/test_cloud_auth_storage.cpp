/*
 * Exercises CloudAuthStorage, which keeps the login token in memory and hands it to a
 * TokenProtector, first with scripted protectors and then with the real credential store. That
 * state is shared by the whole process, so init installs a protector answering Done before each
 * test, and the restore tests that must start without a token clear it first. The helpers turn the
 * callbacks into return values by waiting on Caught. The last test leaves CloudAuthStorage aside
 * and checks the order and threading of the real store.
 */
#include "helper_token_doubles.h"
#include "support/caught.h"
#include "support/console_capture.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include "services/cloud_auth_storage.h"
#include "services/keychain_token_protector.h"

#include <QtTest>

static const QString secret = QStringLiteral("tok-5f1e2d3c4b5a");
static const QString otherSecret = QStringLiteral("tok-9a8b7c6d5e4f");

class TestCloudAuthStorage : public QObject {
    Q_OBJECT
private:
    static ServiceFlag run(const std::function<void(CloudAuthStorage::Done)> &operation)
    {
        // QVERIFY cannot be used in a function that returns a value, so a missing answer ends the
        // whole run through qFatal.
        Caught<ServiceFlag> flag;
        operation(flag.callback());
        if (!flag.wait())
            qFatal("the token store did not answer");
        return flag.value();
    }
    static ServiceFlag persist(const QString &token)
    {
        // The token is captured by reference, which holds because run waits for the answer before
        // it returns.
        return run([&token](CloudAuthStorage::Done done) { CloudAuthStorage::persist(token, std::move(done)); });
    }
    static ServiceFlag restore()
    {
        return run([](CloudAuthStorage::Done done) { CloudAuthStorage::restore(std::move(done)); });
    }
    static ServiceFlag clear()
    {
        return run([](CloudAuthStorage::Done done) { CloudAuthStorage::clear(std::move(done)); });
    }

    // Asks the store itself and so passes by the token in memory: a test can tell what was really
    // stored from what CloudAuthStorage merely remembers.
    static TokenProtector::Answer readDirectly(TokenProtector &store)
    {
        Caught<TokenProtector::Answer> answer;
        store.read(answer.callback());
        if (!answer.wait())
            qFatal("the credential store did not answer");
        return answer.value();
    }

    static bool credentialStoreRuns()
    {
        KeychainTokenProtector probe(QStringLiteral("QembraTest"));
        // Only Done counts as running. A store that answers Failed is treated like an unavailable
        // one.
        return readDirectly(probe).status == TokenProtector::Status::Done;
    }

    // The token the credential store holds for the service, read by the system's own client while this
    // thread runs no event loop; none when it holds none.
    static std::optional<QString> storedOutside(const QString &service)
    {
        const ToolRun lookup =
            runTool(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"), service,
                                                    QStringLiteral("user"), QString::fromLatin1(cloudAuthTokenKey)});
        // A lookup that does not succeed reads as no token, whatever the reason.
        if (!lookup.succeeded())
            return std::nullopt;
        return QString::fromUtf8(lookup.output);
    }

    // Persist, restore and clear through a store that keeps nothing: the token lives in memory only.
    static void checkSessionOnly(ConsoleCapture &console)
    {
        QVERIFY(persist(secret).succeeded());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>(secret));
        QVERIFY(CloudAuthStorage::isLoggedIn());
        // A restore that finds no store must leave the token in memory as it is, and not replace
        // it with nothing.
        QVERIFY(restore().succeeded());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>(secret));
        QVERIFY(clear().succeeded());
        QVERIFY(!CloudAuthStorage::token());
        // With the memory cleared, the same restore still succeeds but has nothing to bring back.
        QVERIFY(restore().succeeded());
        QVERIFY(!CloudAuthStorage::isLoggedIn());
        // The persist, the clear and the two restores above leave one note between them, so the
        // user is not told again at each call.
        const QStringList notes = console.lines().filter(QStringLiteral("session only"));
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first().startsWith(QLatin1String("[CloudAuthStorage]")));
    }

private Q_SLOTS:
    void init() { CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>(TokenProtector::Status::Done)); }

    void sessionOnlyWhenNoStoreAnswers()
    {
        ConsoleCapture console;
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>(TokenProtector::Status::Unavailable));
        checkSessionOnly(console);
        QVERIFY(!console.text().contains(secret));
    }

    // The store's failure is reported with value false and the store's own words, yet memory
    // follows the request both ways: persist sets the token and clear drops it.
    void aFailingStoreIsAnErrorButTheMemoryTokenIsSet()
    {
        ConsoleCapture console;
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>(TokenProtector::Status::Failed));
        const ServiceFlag persisted = persist(secret);
        QVERIFY(!persisted.succeeded());
        QCOMPARE(persisted.value, std::optional<bool>(false));
        QCOMPARE(persisted.error, std::optional<QString>(QStringLiteral("store says no")));
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>(secret));
        QVERIFY(!clear().succeeded());
        QVERIFY(!CloudAuthStorage::token());
        QVERIFY(!console.text().contains(secret));
    }

    void restoringAnEmptyTokenLeavesNone()
    {
        // Done while init's protector is still in place, so that clearing succeeds and a token
        // left by an earlier test cannot pass for a restored one.
        QVERIFY(clear().succeeded());
        // The store answers Done with an empty token. Restore must turn that into no token at all,
        // not into an optional that holds an empty string.
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>(TokenProtector::Status::Done, QString()));
        QVERIFY(restore().succeeded());
        QVERIFY(!CloudAuthStorage::token());
    }

    void restoreTakesTheStoredToken()
    {
        QVERIFY(clear().succeeded());
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>(TokenProtector::Status::Done, secret));
        QVERIFY(restore().succeeded());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>(secret));
    }

    // Through the OS credential store when one runs (scripts/test-services.sh starts a Secret Service
    // for the tests), else the session-only road of the same real store.
    void roundTripThroughTheRealStore()
    {
        ConsoleCapture console;
        // The process id in the service name keeps runs on one machine from reading or removing
        // each other's entries.
        const QString service = QStringLiteral("QembraTest-%1").arg(QCoreApplication::applicationPid());
        CloudAuthStorage::setProtector(std::make_unique<KeychainTokenProtector>(service));
        if (!credentialStoreRuns()) {
            qInfo("no credential store runs here: checking the session-only road");
            checkSessionOnly(console);
            QVERIFY(!console.text().contains(secret));
            return;
        }
        // A second protector on the same service name, since CloudAuthStorage owns the first. Both
        // reach the same stored entry.
        KeychainTokenProtector store(service);
        QVERIFY(persist(secret).succeeded());
        QCOMPARE(readDirectly(store).token, std::optional<QString>(secret));

        // Another program run: the stored token comes back.
        Caught<TokenProtector::Answer> written;
        store.write(otherSecret, written.callback());
        QVERIFY(written.wait());
        // Memory still holds the first token here, because the write went past CloudAuthStorage.
        // Restore has to replace it with the stored one.
        QVERIFY(restore().succeeded());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>(otherSecret));

        QVERIFY(clear().succeeded());
        QVERIFY(!CloudAuthStorage::token());
        // The entry must be gone from the store as well, or the restore that follows would log the
        // user in again.
        QVERIFY(!readDirectly(store).token);
        QVERIFY(restore().succeeded());
        QVERIFY(!CloudAuthStorage::token());
        QVERIFY(!console.text().contains(secret));
        QVERIFY(!console.text().contains(otherSecret));
    }

    // The store's round trips continue on a thread of their own: a read and a write asked for one after the
    // other are both done while the asking thread is busy, and their answers wait for it.
    void theStoreDoesNotWaitForTheCallersEventLoop()
    {
        const QString service = QStringLiteral("QembraTest-busy-%1").arg(QCoreApplication::applicationPid());
        KeychainTokenProtector store(service);
        if (!credentialStoreRuns() || QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
            QSKIP("no credential store, or no secret-tool, runs here");
        Caught<TokenProtector::Answer> firstWrite;
        store.write(secret, firstWrite.callback());
        QVERIFY(firstWrite.wait());
        // Fixes the starting value, so that the read below has a known token to return and the
        // later change can be seen from outside.
        QCOMPARE(storedOutside(service), std::optional<QString>(secret));

        Caught<TokenProtector::Answer> read;
        Caught<TokenProtector::Answer> written;
        // Both are asked for before either answer can be taken. The read has to return the token
        // from before the write, which shows that requests are carried out in the order they were
        // made.
        store.read(read.callback());
        store.write(otherSecret, written.callback());
        // Busy without an event loop: the store's own client sees the write, so the read before it is done.
        QDeadlineTimer deadline(10000);
        // Each round starts the external client anew, and the deadline of ten seconds ends the
        // loop if the write never shows. The comparison after the loop then fails the test.
        while (storedOutside(service) != std::optional<QString>(otherSecret) && !deadline.hasExpired()) {
        }
        QCOMPARE(storedOutside(service), std::optional<QString>(otherSecret));
        QVERIFY(!read.arrived());
        QVERIFY(!written.arrived());

        // Delivers what is already posted to this thread, which includes the read's answer. The
        // write may be visible in the store a moment before its answer is posted, so that one is
        // waited for.
        QCoreApplication::sendPostedEvents();
        QVERIFY(read.arrived());
        QVERIFY(written.wait());
        QCOMPARE(read.value().status, TokenProtector::Status::Done);
        QCOMPARE(read.value().token, std::optional<QString>(secret));
        QCOMPARE(written.value().status, TokenProtector::Status::Done);

        Caught<TokenProtector::Answer> removed;
        // Removes the entry from the user's real credential store, where it would otherwise
        // outlive the test.
        store.remove(removed.callback());
        QVERIFY(removed.wait());
        QVERIFY(!storedOutside(service));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestCloudAuthStorage)
#include "test_cloud_auth_storage.moc"
