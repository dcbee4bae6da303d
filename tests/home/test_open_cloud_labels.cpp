/*
 * Drives openRecentEntry of the home page against a local HTTP server and checks the outcome: the
 * requests sent, the tabs, the toast and the login page. Before a test body runs, init starts the
 * server, publishes its address, shows the window, stores a token and waits for the recent files
 * to finish loading. A test then scripts an answer, opens an entry and reads the result from the
 * selected tab, the tab count and the request log. The server address lives in the process
 * environment, so it has to be set again for the new server of the next test.
 */
#include "services/helper_token_doubles.h"
#include "support/http_server.h"
#include "support/main_window.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "browser/recent_files_content.h"
#include "home/desktop_login_page.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "services/cloud_auth_storage.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets a ScriptedAnswer be a column of test data, which QtTest handles through the meta type
// system.
Q_DECLARE_METATYPE(ScriptedAnswer)

// The cloud road of the home page's open handler, against a label service on 127.0.0.1.
class TestOpenCloudLabels : public QObject {
    Q_OBJECT
private:
    SettingsSandbox _settings;
    QTemporaryDir _folder;
    std::unique_ptr<QBDesktopHomePage> _window;
    // Created in init and deleted in cleanup after the window, so the window does not outlive the
    // server it talks to.
    TestHttpServer *_server = nullptr;

    // The requests of the open road: the home tab's recent files read the cloud list on their own.
    QList<RecordedRequest> openRequests() const
    {
        QList<RecordedRequest> requests;
        for (const RecordedRequest &request : _server->requests()) {
            if (request.rawPath != "/app/flutter/label/list")
                requests.append(request);
        }
        return requests;
    }

    QBHomePage *page() const { return homePageOf(*_window); }
    // Returns a copy taken at the moment of the call, so it must be called again after a tab
    // changes. A page has to be selected.
    static PageItemModel selectedTab() { return *homePageViewModelProvider().read()->getSelectPage(); }

    static ScriptedAnswer labelAnswer(const QByteArray &data)
    {
        // The data is spliced in as it stands and must already be JSON: {"title":"A"} becomes
        // {"code":200,"msg":"ok","data":{"title":"A"}}.
        return ScriptedAnswer::json(R"({"code":200,"msg":"ok","data":)" + data + "}");
    }

    void logIn(bool loggedIn)
    {
        if (loggedIn)
            CloudAuthStorage::persist(QStringLiteral("tok"));
        else
            CloudAuthStorage::clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests compare English texts such as "Untitled label", so the translations must be
        // loaded before a window is built.
        loadEnglishTranslations();
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }
    void init()
    {
        _server = new TestHttpServer;
        // Set before the window exists, so that code reading the variable during construction
        // already finds this server.
        qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
        _window = showFreshMainWindow();
        QVERIFY(_window);
        logIn(true);
        // The recent files have read their list before a test scripts the server's answers.
        auto *recent = qobject_cast<RecentFilesContent *>(page()->content());
        QVERIFY(recent);
        QTRY_VERIFY(!recent->isLoading());
    }
    void cleanup()
    {
        _window.reset();
        delete _server;
    }

    // The cloud id comes from the entry when it has one, otherwise from what follows the scheme in
    // the path. The version comes from the answer if it can be read as a number, otherwise from
    // the 9 that the test passes with the entry. An empty or absent title becomes "Untitled
    // label".
    void opensTheCloudLabel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("entryCloudId");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QString>("cloudId");
        // Nothing creates gone.qbl in the temporary folder, so the id "abc" is the one way left to
        // open the label.
        QTest::newRow("deleted file with an id")
            << "gone.qbl"
            << "abc" << QByteArray(R"({"title":"Box","version":3,"payload":{"width":50.0}})") << "Box" << qint64(3)
            << "abc";
        // The scheme is matched without regard to case, the tab's path is expected in lower case,
        // and the version "7" arrives as a string.
        QTest::newRow("capital scheme") << "CLOUD://x"
                                        << "" << QByteArray(R"({"title":"X","version":"7","payload":{"width":50.0}})")
                                        << "X" << qint64(7) << "x";
        // The fraction is cut off, not rounded: 7.9 gives 7.
        QTest::newRow("real version") << "cloud://y"
                                      << "" << QByteArray(R"({"title":"Y","version":7.9,"payload":{"width":50.0}})")
                                      << "Y" << qint64(7) << "y";
        QTest::newRow("no version, empty title")
            << "cloud://z"
            << "" << QByteArray(R"({"title":"","payload":{"width":50.0}})") << "Untitled label" << qint64(9) << "z";
        // The id is a single space, which passes the isEmpty test below and reaches the handler as
        // a value; it must count as no id, so "w" is taken from the path.
        QTest::newRow("unreadable version, no title")
            << "cloud://w"
            << " " << QByteArray(R"({"version":"v2","payload":{"width":50.0}})") << "Untitled label" << qint64(9)
            << "w";
    }

    void opensTheCloudLabel()
    {
        QFETCH(QString, path);
        QFETCH(QString, entryCloudId);
        QFETCH(QByteArray, data);
        QFETCH(QString, title);
        QFETCH(qint64, version);
        QFETCH(QString, cloudId);
        _server->answerInOrder({labelAnswer(data)});
        // A .qbl name becomes a full path in the temporary folder; a cloud address is passed on
        // unchanged.
        const QString entryPath = path.endsWith(".qbl") ? _folder.filePath(path) : path;
        page()->openRecentEntry(entryPath, entryCloudId.isEmpty() ? std::nullopt : std::optional<QString>(entryCloudId),
                                qint64(9));
        // The home tab counts too: one tab before, two once the label is open.
        QTRY_COMPARE(tabCount(), 2);
        QCOMPARE(openRequests().size(), 1);
        QCOMPARE(openRequests().first().rawPath, "/app/flutter/label/" + cloudId.toUtf8());
        QCOMPARE(selectedTab().title, title);
        QCOMPARE(selectedTab().cloudVersion, std::optional<qint64>(version));
        QCOMPARE(selectedTab().cloudId, std::optional<QString>(cloudId));
        QCOMPARE(selectedTab().filePath, std::optional<QString>("cloud://" + cloudId));
        QCOMPARE((*selectedTab().data)["width"], Json(50.0));
        // Opening it again refreshes the same tab.
        page()->openRecentEntry(entryPath, entryCloudId.isEmpty() ? std::nullopt : std::optional<QString>(entryCloudId),
                                qint64(9));
        QTRY_COMPARE(openRequests().size(), 2);
        QTest::qWait(0);
        QCOMPARE(tabCount(), 2);
    }

    // Covers an error code in the body, an unauthorised answer, a payload that is the string "[]"
    // instead of an object, and an answer with no payload.
    void failuresLeaveTheTabsSilently_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::newRow("error") << ScriptedAnswer::json(R"({"code":500,"msg":"broken"})");
        QTest::newRow("unauthorised") << ScriptedAnswer::json(R"({"code":401,"msg":"expired"})", 401);
        QTest::newRow("payload not a map") << labelAnswer(R"({"title":"A","payload":"[]"})");
        QTest::newRow("no payload") << labelAnswer(R"({"title":"A"})");
    }

    void failuresLeaveTheTabsSilently()
    {
        QFETCH(ScriptedAnswer, answer);
        _server->answerInOrder({answer});
        page()->openRecentEntry(QStringLiteral("cloud://abc"), {}, {});
        QTRY_COMPARE(openRequests().size(), 1);
        // The answer has been handled once the event loop has nothing left from it.
        QTest::qWait(50);
        QCOMPARE(tabCount(), 1);
        // The user is told nothing: no toast, and no login page even after the 401.
        QCOMPARE(shownToast(_window.get()), QString());
        QVERIFY(!_window->findChild<DesktopLoginPage *>());
    }

    void withoutATokenTheLoginOpensAndNothingIsAsked()
    {
        logIn(false);
        page()->openRecentEntry(QStringLiteral("cloud://abc"), {}, {});
        // Checked without waiting, so the login page must exist by the time openRecentEntry
        // returns.
        QVERIFY(_window->findChild<DesktopLoginPage *>());
        QTest::qWait(0);
        QCOMPARE(openRequests().size(), 0);
        QCOMPARE(tabCount(), 1);
    }

    // With neither a file nor an id, the entry's version alone does not lead to the cloud. The
    // toast gives the file name without its folder, and the tabs stay as they were.
    void aMissingFileWithoutAnIdDoesNothing()
    {
        page()->openRecentEntry(_folder.filePath("gone.qbl"), {}, qint64(2));
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Cannot open “gone.qbl”: the file does not exist"));
        QCOMPARE(openRequests().size(), 0);
        QCOMPARE(tabCount(), 1);
    }
};

QEMBRA_TEST_MAIN(TestOpenCloudLabels)
#include "test_open_cloud_labels.moc"
