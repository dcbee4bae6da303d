/*
 * Covers the sticker tag search, the paged fetch of a tag's pictures and the list of recently used
 * stickers. The first two run against a local server that is replaced before each data row;
 * scripted pages with numbered pictures let a test steer when the fetch asks for more. Results are
 * judged by the items delivered, the number of requests and the lines on the console. The tests of
 * the recent list need no answer from the server: they check how its keys are formed and what is
 * kept and read back under them.
 */
#include "helper_token_doubles.h"
#include "support/caught.h"
#include "support/console_capture.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "services/cloud_auth_storage.h"
#include "services/request_headers.h"
#include "services/sticker_recent_store.h"
#include "services/stickers_list_service.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSettings>
#include <QtTest>

// A page of `count` picture items numbered from `first`, as a JSON answer.
static ScriptedAnswer picturePage(int first, int count, const QByteArray &total = "0")
{
    QByteArray items;
    for (int i = 0; i < count; ++i)
        items += (i ? "," : "") + QByteArray(R"({"image":"https://img/)") + QByteArray::number(first + i) + "\"}";
    // The total goes in unquoted and so arrives as a JSON number. The default 0 stands for an
    // answer without a usable total.
    return ScriptedAnswer::json(R"({"code":200,"total":)" + total + R"(,"data":[)" + items + "]}");
}

static int pageNumber(const RecordedRequest &request)
{
    // A request without a page number gives 0, because toInt() returns 0 for text that is no
    // number.
    return request.queryValue("pageNum").toInt();
}

class TestStickers : public QObject {
    Q_OBJECT
private:
    SettingsSandbox _settings;
    std::unique_ptr<TestHttpServer> _server;

    ServiceResult<QList<StickerLabelItem>> fetchPictures()
    {
        Caught<ServiceResult<QList<StickerLabelItem>>> result;
        StickersListService::fetchStickerLabels(QStringLiteral("tag-1"), this, result.callback());
        // Longer than the default wait, because one fetch may run through many pages, as in
        // pagingStopsAfterTheCap.
        if (!result.wait(30000))
            qFatal("no answer arrived");
        return result.value();
    }

    ServiceResult<QList<StickerListTag>> fetchTags(const std::optional<QString> &keyword)
    {
        Caught<ServiceResult<QList<StickerListTag>>> result;
        StickersListService::fetchTagList(QStringLiteral("zh"), keyword, this, result.callback());
        if (!result.wait())
            qFatal("no answer arrived");
        return result.value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
        // The request lines are a trace a user's console does not show; here they are checked.
        QLoggingCategory::setFilterRules(QStringLiteral("qembra.trace.info=true"));
    }

    void init()
    {
        _server = std::make_unique<TestHttpServer>();
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        // Stored again before each row, since consoleLinesNameTheTokenLengthOnly clears the token.
        CloudAuthStorage::persist(QStringLiteral("tok-stickers-77"));
    }

    void tagSearchSendsItsParametersInOrder_data()
    {
        QTest::addColumn<std::optional<QString>>("keyword");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("name");
        QTest::newRow("no keyword") << std::optional<QString>() << QStringList({"lang", "pageNum", "pageSize"}) << "";
        QTest::newRow("blanks") << std::optional<QString>("   ") << QStringList({"lang", "pageNum", "pageSize"}) << "";
        // Each special character would show an encoding mistake: a bare plus could be read as a
        // blank, a bare ampersand would end the value, and the Chinese character needs UTF-8. The
        // outer blanks go, the inner ones stay.
        QTest::newRow("trimmed keyword") << std::optional<QString>(" cats+dogs & 猫 ")
                                         << QStringList({"lang", "pageNum", "pageSize", "name"}) << "cats+dogs & 猫";
    }

    void tagSearchSendsItsParametersInOrder()
    {
        QFETCH(std::optional<QString>, keyword);
        QFETCH(QStringList, keys);
        QFETCH(QString, name);
        // The first id is a number and must arrive as the text "7"; the second tag has no name and
        // must still be listed, with an empty one.
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200,"data":[{"id":7,"name":"Cats"},{"id":"8"}]})")});
        const ServiceResult<QList<StickerListTag>> tags = fetchTags(keyword);
        QVERIFY(tags.succeeded());
        QCOMPARE(tags.value->size(), 2);
        QCOMPARE(tags.value->at(0).id, QStringLiteral("7"));
        QCOMPARE(tags.value->at(0).name, QStringLiteral("Cats"));
        QCOMPARE(tags.value->at(1).name, QString());
        const RecordedRequest &request = _server->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.rawPath, QByteArray("/app/stickers/list"));
        // Checks the order of the parameters and also that "name" is left out altogether, not sent
        // empty, when the keyword is missing or blank.
        QCOMPARE(request.queryKeys(), keys);
        QCOMPARE(request.queryValue("lang"), QStringLiteral("zh"));
        QCOMPARE(request.queryValue("pageSize"), QStringLiteral("100"));
        QCOMPARE(request.queryValue("name"), name);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-stickers-77"));
        QCOMPARE(request.header("Accept-Language"), apiAcceptLanguageHeader().toUtf8());
    }

    // The rows fix where items are looked for: data itself if it is a list, then records, list or
    // rows inside data, then rows at the top level. Where both are present, list comes before
    // rows, but a null list is passed over.
    void itemsComeFromWhereTheAnswerHasThem_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("images");
        QTest::newRow("records only") << QByteArray(R"({"code":200,"data":{"records":[{"image":"r1"}]}})")
                                      << QStringList("r1");
        QTest::newRow("list before rows")
            << QByteArray(R"({"code":200,"data":{"list":[{"image":"l1"}],"rows":[{"image":"x"}]}})")
            << QStringList("l1");
        QTest::newRow("null list falls to rows")
            << QByteArray(R"({"code":"200","data":{"list":null,"rows":[{"image":"w"}]}})") << QStringList("w");
        QTest::newRow("top-level rows") << QByteArray(R"({"code":200,"data":{},"rows":[{"image":" t1 "}]})")
                                        << QStringList("t1");
        // Entries without a usable image are dropped one by one, here blanks, null and a bare
        // number, without failing the whole answer.
        QTest::newRow("blank images skipped")
            << QByteArray(R"({"code":200,"total":1,"data":[{"image":"  "},{"image":null},7,{"image":"ok"}]})")
            << QStringList("ok");
        // Data of an unexpected kind counts as a success with no items, not as an error.
        QTest::newRow("data of another kind") << QByteArray(R"({"code":200,"data":"x"})") << QStringList();
    }

    void itemsComeFromWhereTheAnswerHasThem()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, images);
        _server->answerInOrder({ScriptedAnswer::json(body)});
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        QVERIFY(pictures.succeeded());
        QStringList got;
        for (const StickerLabelItem &item : *pictures.value)
            got << item.image;
        QCOMPARE(got, images);
        QCOMPARE(_server->requests().first().queryKeys(), QStringList({"stickerId", "pageNum", "pageSize"}));
        QCOMPARE(_server->requests().first().queryValue("stickerId"), QStringLiteral("tag-1"));
    }

    void withoutATotalAFullPageAsksForTheNext()
    {
        // With no total to go by, the size of the page decides. Page 1 is full with 100 items, so
        // page 2 is asked for; its 99 items fall short of a full page and end the fetch, which
        // makes 199.
        _server->answerWith([](const RecordedRequest &request) {
            return pageNumber(request) == 1 ? picturePage(0, 100) : picturePage(100, 99);
        });
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        QCOMPARE(pictures.value->size(), 199);
        QCOMPARE(_server->requests().size(), 2);
        QCOMPARE(pageNumber(_server->requests().at(1)), 2);
    }

    // With a total of 3 and pages of two, the fetch has 2 items after page 1 and 4 after page 2,
    // where it stops. A short page does not end the fetch while the total is not reached, and the
    // surplus item is kept rather than cut off.
    void aTotalEndsTheFetchOnceReached()
    {
        _server->answerWith(
            [](const RecordedRequest &request) { return picturePage(pageNumber(request) * 2, 2, "3"); });
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        QCOMPARE(pictures.value->size(), 4);
        QCOMPARE(_server->requests().size(), 2);
    }

    void aRepeatedPageEndsTheFetch()
    {
        // The capture has to exist before the fetch starts, or the line checked at the end would
        // be missed.
        ConsoleCapture console;
        // The same 100 pictures come back for each page while the total promises 1000. Page 2
        // brings nothing new, so the fetch ends there, with the repeated pictures left out of the
        // result.
        _server->answerWith([](const RecordedRequest &) { return picturePage(0, 100, "1000"); });
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        QCOMPARE(pictures.value->size(), 100);
        QCOMPARE(_server->requests().size(), 2);
        QVERIFY(
            console.text().contains(QLatin1String("[StickersListService] fetchStickerLabels page 2 adds nothing new")));
    }

    void pagingStopsAfterTheCap()
    {
        ConsoleCapture console;
        // Each page is full and has pictures of its own, so neither a short page nor a repeated
        // one can end the fetch; only the cap is left to stop it.
        _server->answerWith([](const RecordedRequest &request) { return picturePage(pageNumber(request) * 100, 100); });
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        QCOMPARE(_server->requests().size(), StickersListService::maxPages);
        // The message below says 50 pages, so 5000 pictures are expected; a change of maxPages has
        // to be matched in that text.
        QCOMPARE(pictures.value->size(), StickersListService::maxPages * 100);
        QVERIFY(
            console.text().contains(QLatin1String("[StickersListService] fetchStickerLabels stopped after 50 pages")));
    }

    void aFailingLaterPageFailsTheFetch()
    {
        _server->answerWith([](const RecordedRequest &request) {
            return pageNumber(request) == 1 ? picturePage(0, 100)
                                            : ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
        });
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        // The message of the failing page becomes the error of the whole fetch, and the 100
        // pictures of page 1 are not handed out as a partial result.
        QCOMPARE(pictures.error, std::optional<QString>("busy"));
        QVERIFY(!pictures.value);
    }

    void answerFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // "*": the client's description
        QTest::newRow("code without msg")
            << 200 << QByteArray("application/json") << QByteArray(R"({"code":1})") << "failed";
        QTest::newRow("not JSON") << 200 << QByteArray("text/html") << QByteArray("<html>") << "invalid response";
        // Under a failing HTTP status the body's msg is not used as the error text.
        QTest::newRow("HTTP 500 ignores msg")
            << 500 << QByteArray("application/json") << QByteArray(R"({"msg":"x"})") << "*";
        QTest::newRow("HTTP 401 is no login error") << 401 << QByteArray("application/json") << QByteArray("{}") << "*";
    }

    void answerFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        ConsoleCapture console;
        _server->answerInOrder({{status, body, contentType}});
        const ServiceResult<QList<StickerLabelItem>> pictures = fetchPictures();
        QVERIFY(!pictures.succeeded());
        // A row with an exact error text ends here. The "*" rows go on, since their wording
        // belongs to the HTTP client and is not pinned.
        if (error != QLatin1String("*")) {
            QCOMPARE(pictures.error, std::optional<QString>(error));
            return;
        }
        // Rules out the two wrong sources of the text: the msg of the body, and the login error
        // that HTTP status 401 by itself must not cause.
        QVERIFY(*pictures.error != QLatin1String("x") && *pictures.error != QLatin1String("cloud_unauthorized"));
        QVERIFY(console.text().contains(QStringLiteral("[StickersListService] fetchStickerLabels failed")));
        QVERIFY(console.text().contains(QStringLiteral("status=%1").arg(status)));
    }

    void consoleLinesNameTheTokenLengthOnly()
    {
        ConsoleCapture console;
        _server->answerInOrder({picturePage(0, 1)});
        fetchPictures();
        // The stored token "tok-stickers-77" has 15 characters. The log may give that length but
        // not the token itself.
        QVERIFY(console.text().contains(QLatin1String("tokenLen=15")));
        QVERIFY(console.text().contains(QLatin1String("fetchStickerLabels response status=200")));
        QVERIFY(!console.text().contains(QLatin1String("tok-stickers-77")));
        CloudAuthStorage::clear();
        // The result is ignored, because only the request line written for an empty token matters
        // here.
        fetchPictures();
        QVERIFY(console.text().contains(QLatin1String("token=(empty)")));
    }

    // A key starts with "sticker_recent_v2_" and then says what identifies the document: "c_" with
    // a cloud id, "f_" with an encoded file path, or "t_" with the page when neither is known.
    void documentKeys_data()
    {
        QTest::addColumn<std::optional<QString>>("cloudId");
        QTest::addColumn<std::optional<QString>>("filePath");
        QTest::addColumn<QString>("key");
        // Repeats by hand the steps expected of the store: make the path absolute, resolve "a/..",
        // and use the platform's separators. The result is encoded as base64 for URLs without
        // padding, so the key holds no slash, which QSettings would take for a group.
        const QString path =
            QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath("a/../标签.qbl")));
        const QString encoded =
            QString::fromLatin1(path.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        // The cloud id wins although a file path is given as well, and its blanks are dropped.
        QTest::newRow("cloud id") << std::optional<QString>(" c1 ") << std::optional<QString>("/x.qbl")
                                  << "sticker_recent_v2_c_c1";
        // A blank cloud id counts as none, so the path is looked at next. Its scheme is matched
        // without regard to case, and the blank after it is dropped.
        QTest::newRow("cloud path") << std::optional<QString>("  ") << std::optional<QString>("CLOUD:// c2")
                                    << "sticker_recent_v2_c_c2";
        // A cloud path with nothing behind its scheme is treated neither as an id nor as a file,
        // so the key falls back to the page.
        QTest::newRow("empty cloud path")
            << std::optional<QString>() << std::optional<QString>("cloud://  ") << "sticker_recent_v2_t_page-1";
        QTest::newRow("relative file") << std::optional<QString>() << std::optional<QString>(" a/../标签.qbl ")
                                       << "sticker_recent_v2_f_" + encoded;
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>()
                                 << "sticker_recent_v2_t_page-1";
    }

    void documentKeys()
    {
        QFETCH(std::optional<QString>, cloudId);
        QFETCH(std::optional<QString>, filePath);
        QFETCH(QString, key);
        QCOMPARE(StickerRecentStore::prefsKeyForDocument(cloudId, filePath, QStringLiteral(" page-1 ")), key);
    }

    void recentStickersMoveToTheFrontAndKeepFifty()
    {
        const QString key = QStringLiteral("sticker_recent_v2_t_recent");
        for (const char *address : {"a", "b", "c"})
            StickerRecentStore::add(key, address);
        // A blank address is ignored: the list read next still has three entries.
        StickerRecentStore::add(key, "  ");
        QCOMPARE(StickerRecentStore::read(key), QStringList({"c", "b", "a"}));
        // An address already in the list moves to the front instead of being entered twice, and it
        // is compared after trimming.
        StickerRecentStore::add(key, " a ");
        QCOMPARE(StickerRecentStore::read(key), QStringList({"a", "c", "b"}));
        // The 47 new addresses and the three old ones fill the list to exactly 50, so "b", the
        // oldest, is still last.
        for (int i = 0; i < 47; ++i)
            StickerRecentStore::add(key, QStringLiteral("n%1").arg(i));
        QCOMPARE(StickerRecentStore::read(key).size(), 50);
        QCOMPARE(StickerRecentStore::read(key).last(), QStringLiteral("b"));
        // The 51st address pushes out the entry at the end: "b" goes, and "c" is now the last one.
        StickerRecentStore::add(key, "n-last");
        QCOMPARE(StickerRecentStore::read(key).size(), 50);
        QCOMPARE(StickerRecentStore::read(key).last(), QStringLiteral("c"));
    }

    void unreadableRecentListsAreEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("not JSON") << "[oops" << QStringList();
        QTest::newRow("not a list") << R"({"a":1})" << QStringList();
        // Reading is lenient entry by entry: the empty string and null are dropped, the number 12
        // becomes text, and " x " keeps its blanks because trimming is done by add() and not on
        // reading.
        QTest::newRow("mixed entries") << R"([" x ","",12,null])" << QStringList({" x ", "12"});
    }

    void unreadableRecentListsAreEmpty()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, addresses);
        // Written straight into the settings, past add(), because add() would not store such
        // content. Another QSettings object in the same process sees the value at once.
        QSettings().setValue("sticker_recent_v2_t_bad", stored);
        QCOMPARE(StickerRecentStore::read("sticker_recent_v2_t_bad"), addresses);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestStickers)
#include "test_stickers.moc"
