/*
 * Checks what the cloud browser asks the service for and which rows it shows as a result. A load
 * reads a page of labels, then the details of those labels, then the folders; changes of folder,
 * sort or size filter start a new load, while search works without a request. Several tests delay
 * an answer so that an older one arrives after the user has moved on, since rows must match the
 * current folder and sort. Others read the recorded query strings, where the order of the keys
 * matters too.
 */
#include "support/test_main.h"

#include "helper_cloud_browser_state.h"

#include "model/home_provider.h"

#include <QtTest>

// Makes the type known to Qt's meta-type system, as the "answer" column of listFailures_data()
// stores it as test data.
Q_DECLARE_METATYPE(ScriptedAnswer)

// What the cloud browser lists: pages of labels with their payloads, the folders, the path, sort, filter and search.
class TestCloudBrowserListing : public CloudBrowserStateTestCase {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadAsksForPageOneThenDetailsThenFolders()
    {
        // The middle label has no id. It is still listed, but no details can be asked for it, so
        // it gets no cached payload.
        _cloud->labels = {{"a", 0, "A"}, {"", 0, "No id"}, {"b", 0, "B"}};
        _cloud->folders = {{7, 0, "Seven"}};
        startBrowser();
        const QList<RecordedRequest> &sent = _cloud->server().requests();
        QCOMPARE(sent.first().rawPath, QByteArray("/app/flutter/label/list"));
        QCOMPARE(sent.first().queryKeys(), QStringList({"pageNum", "pageSize", "folderId"}));
        QCOMPARE(sent.first().queryValue("pageNum"), QString("1"));
        QCOMPARE(sent.first().queryValue("pageSize"), QString("20"));
        QCOMPARE(sent.first().queryValue("folderId"), QString("0"));
        QStringList details;
        // Skips the first request, the label list, and the last, the folder list. With two labels
        // that have ids, 4 requests are sent and i runs over 1 and 2.
        for (int i = 1; i < sent.size() - 1; ++i)
            details << QString::fromUtf8(sent.at(i).rawPath);
        // The details are compared without regard to the order in which their requests arrived.
        details.sort();
        QCOMPARE(details, QStringList({"/app/flutter/label/a", "/app/flutter/label/b"}));
        QCOMPARE(sent.last().rawPath, QByteArray("/app/flutter/folder/list"));
        QCOMPARE(sent.last().queryValue("parentId"), QString("0"));
        QCOMPARE(shownIds(), QStringList({"a", "", "b"}));
        // Two levels: the outer one tells whether the label has an entry in the cache, the inner
        // one whether that entry holds a payload.
        QVERIFY(_state->listing().cachedPayload("a") && _state->listing().cachedPayload("a")->has_value());
        QVERIFY(!_state->listing().cachedPayload(""));
        QCOMPARE(_state->folders().size(), 1);
        QVERIFY(_state->loadedOnce());
    }

    // A reload reads every label again, and the thumbnails shown meanwhile stay: a label that left the list
    // loses its payload, the others keep theirs until their new one arrives.
    void aReloadKeepsTheThumbnailsUntilTheyAreReadAgain()
    {
        _cloud->labels = {{"a", 0, "A"}, {"b", 0, "B"}};
        startBrowser();
        QVERIFY(_state->listing().cachedPayload("a") && _state->listing().cachedPayload("a")->has_value());
        _cloud->labels.removeLast();
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath != "/app/flutter/label/a")
                return false;
            answer = serviceOk(R"({"id":"a","title":"A","version":2,"payload":{"width":50,"height":30}})");
            // Holds the new details back long enough to look at the page while the old payload is
            // still the one shown.
            answer.delayMs = 500;
            return true;
        };
        _state->listing().loadData(true);
        // One request came from the first load, the second from the reload. Once it is there the
        // new list has been taken in, but its answer is still delayed, so the checks up to
        // settle() see the state in between.
        QTRY_COMPARE(_cloud->count("/app/flutter/label/a"), 2);
        QCOMPARE(shownIds(), QStringList{"a"});
        QVERIFY(_state->listing().cachedPayload("a") && _state->listing().cachedPayload("a")->has_value());
        // 40 is the width from the first load; the delayed answer brings 50.
        QCOMPARE((**_state->listing().cachedPayload("a"))["width"], Json(40));
        QVERIFY(!_state->listing().cachedPayload("b"));
        settle();
        QCOMPARE((**_state->listing().cachedPayload("a"))["width"], Json(50));
    }

    void sortAndFilterChoicesMakeTheQuery_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("expected"); // query keys and values after the page and folder keys
        QTest::newRow("name") << QStringList{"title"} << "order1Field=title&order1Dir=asc";
        QTest::newRow("name, size") << QStringList{"title", "size"}
                                    << "order1Field=size&order1Dir=asc&order2Field=title&order2Dir=asc";
        // The key chosen last becomes the first order. Title goes ascending, drops behind size,
        // then returns to the front on its second click, now descending.
        QTest::newRow("name, size, name") << QStringList{"title", "size", "title"}
                                          << "order1Field=title&order1Dir=desc&order2Field=size&order2Dir=asc";
        // A key cycles through ascending, descending and off, so the third click on title removes
        // it and size is left alone.
        QTest::newRow("name thrice, size")
            << QStringList{"title", "size", "title", "title"} << "order1Field=size&order1Dir=asc";
        // The pairs keep the order of the clicks and are not sorted by size: 50,80 stays before
        // 40,30.
        QTest::newRow("sizes in the order chosen")
            << QStringList{"50x80mm", "40x30mm"} << "filterSizePairs=50,80;40,30";
        QTest::newRow("a size chosen twice is off")
            << QStringList{"50x80mm", "40x30mm", "50x80mm"} << "filterSizePairs=40,30";
        QTest::newRow("search asks nothing") << QStringList{"search"} << "";
    }

    void sortAndFilterChoicesMakeTheQuery()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, expected);
        startBrowser();
        for (const QString &click : clicks) {
            if (click == "title")
                _state->listing().setSortState(_state->listing().sortState().cycleTitle());
            else if (click == "size")
                _state->listing().setSortState(_state->listing().sortState().cycleSize());
            else if (click == "search")
                _state->listing().setSearchText("x");
            else
                _state->listing().toggleSizePreset(click);
            settle();
        }
        // The only list request is the one from the start, so the query read below is that one and
        // has no extra keys.
        if (clicks == QStringList{"search"})
            QCOMPARE(_cloud->count(FakeCloudService::listPath), 1);
        const RecordedRequest last = _cloud->requestsTo(FakeCloudService::listPath).last();
        QStringList pairs;
        // Walks the keys in the order they were sent, so a swap of the first and second order
        // would show up here.
        for (const QString &key : last.queryKeys()) {
            if (key != "pageNum" && key != "pageSize" && key != "folderId")
                pairs << key + "=" + last.queryValue(key);
        }
        QCOMPARE(pairs.join('&'), expected);
    }

    void listFailures_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("login");
        // A 401 may come as the HTTP status or as the code inside the envelope. Both lead to the
        // login instead of an error message.
        QTest::newRow("401 status") << ScriptedAnswer::json("{}", 401) << true;
        QTest::newRow("401 in the envelope") << ScriptedAnswer::json(R"({"code":401,"msg":"expired"})") << true;
        QTest::newRow("server error") << ScriptedAnswer::json(R"({"code":500,"msg":"boom"})") << false;
        // The id is a number where a string is expected. One such row fails the whole load, and no
        // rows are shown.
        QTest::newRow("malformed row") << ScriptedAnswer::json(
            R"({"code":200,"total":1,"rows":[{"id":5,"title":"x"}]})")
                                       << false;
        QTest::newRow("rows of another kind")
            << ScriptedAnswer::json(R"({"code":200,"total":1,"rows":{"a":1}})") << false;
    }

    void listFailures()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, login);
        // The answer is captured by value because the service keeps the function. It is filled in
        // for each request but used only for the label list, where the hook returns true.
        _cloud->override = [answer](const RecordedRequest &request, ScriptedAnswer &out) {
            out = answer;
            return request.rawPath == "/app/flutter/label/list";
        };
        startBrowser();
        QCOMPARE(_shown->logins, login ? 1 : 0);
        QCOMPARE(_shown->snacks.size(), login ? 0 : 1);
        if (!login)
            QVERIFY(_shown->snacks.first().startsWith("Could not load the cloud labels: "));
        // A failed load counts as a load too: the loading state ends, and the page is not left
        // waiting for a first result.
        QVERIFY(_state->loadedOnce());
        QVERIFY(!_state->loading());
        QVERIFY(_state->labels().isEmpty());
    }

    void rowsAlwaysBelongToTheCurrentFolderAndSort()
    {
        addLabels(2, 0, "root");
        addLabels(2, 5, "A");
        addLabels(2, 6, "B");
        _cloud->folders = {{5, 0, "A"}, {6, 0, "B"}};
        // Every state the view is told of is recorded: none may show a row of folder A.
        QList<QStringList> seen;
        // The state is built by hand here instead of by startBrowser(), so that its changed hook
        // can record the rows. The hook may run before _state is assigned, which is why it tests
        // the pointer first.
        CloudBrowserHooks hooks = _shown->hooks();
        hooks.changed = [&] {
            if (_state)
                seen << shownIds();
        };
        _state = std::make_unique<CloudBrowserState>(hooks);
        _state->start();
        settle();
        // Folder A answers late; B is entered meanwhile.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            // Only folder 5 is answered late; the other requests fall through to the service's own
            // labels.
            if (request.rawPath != "/app/flutter/label/list" || request.queryValue("folderId") != "5")
                return false;
            Json envelope = {{"code", 200},
                             {"total", 2},
                             {"rows", {{{"id", "A1"}, {"title", "A1"}}, {{"id", "A2"}, {"title", "A2"}}}}};
            out = ScriptedAnswer::json(QByteArray::fromStdString(envelope.dump()));
            out.delayMs = 400;
            return true;
        };
        seen.clear();
        _state->listing().enterFolder(*_state->listing().folder("5"));
        // Long enough for the request for A to go out, but far shorter than its 400 ms delay, so
        // that answer is still pending when the path changes.
        QTest::qWait(50);
        _state->listing().navigateToPathIndex(-1);
        // Written out by hand because the root's folder list has only just been asked for again,
        // and this step must not wait for it.
        _state->listing().enterFolder(LocalFolderEntry{"6", "B", "B", 1, 0});
        settle();
        for (const QStringList &ids : std::as_const(seen))
            QVERIFY2(!ids.contains("A1"), qPrintable(ids.join(',')));
        QCOMPARE(shownIds(), QStringList({"B1", "B2"}));
        QCOMPARE(_state->path().last().id, 6);

        // A sort change while a load runs ends with rows of the new sort.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/label/list")
                return false;
            // The sorted rows come in reverse and at once, the unsorted ones after 300 ms. If the
            // late answer of the older load were accepted, the list would end as B1, B2.
            const bool sorted = request.hasQueryItem("order1Field");
            Json rows = sorted ? Json::array({{{"id", "B2"}, {"title", "B2"}}, {{"id", "B1"}, {"title", "B1"}}})
                               : Json::array({{{"id", "B1"}, {"title", "B1"}}, {{"id", "B2"}, {"title", "B2"}}});
            out = ScriptedAnswer::json(
                QByteArray::fromStdString(Json({{"code", 200}, {"total", 2}, {"rows", rows}}).dump()));
            out.delayMs = sorted ? 0 : 300;
            return true;
        };
        _state->listing().loadData(true);
        _state->listing().setSortState(_state->listing().sortState().cycleTitle());
        settle();
        QCOMPARE(shownIds(), QStringList({"B2", "B1"}));
    }

    void navigationFollowsThePath_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<qint64>>("path");
        QTest::addColumn<bool>("reloads");
        // The actions start from the path 5, 6. A number is an index into that path, with -1 for
        // the root: 0 keeps only folder 5, and 1 is the current folder, which is loaded again.
        QTest::newRow("up") << "up" << QList<qint64>{5} << true;
        QTest::newRow("root segment") << "-1" << QList<qint64>{} << true;
        QTest::newRow("first segment") << "0" << QList<qint64>{5} << true;
        QTest::newRow("own segment reloads") << "1" << QList<qint64>{5, 6} << true;
        // Indexes outside -1 to 1 are ignored for this path of two: no request is sent, and path
        // and selection stay.
        QTest::newRow("below the root") << "-2" << QList<qint64>{5, 6} << false;
        QTest::newRow("past the end") << "2" << QList<qint64>{5, 6} << false;
    }

    void navigationFollowsThePath()
    {
        QFETCH(QString, action);
        QFETCH(QList<qint64>, path);
        QFETCH(bool, reloads);
        _cloud->folders = {{5, 0, "Outer"}, {6, 5, "Inner"}};
        addLabels(1, 6);
        startBrowser();
        _state->listing().enterFolder(*_state->listing().folder("5"));
        settle();
        _state->listing().enterFolder(*_state->listing().folder("6"));
        settle();
        // Selects a label so that the last check can tell the cases apart: a reload clears the
        // selection, an ignored index leaves it.
        _state->selection().labelPrimaryTap(row("L1"), false);
        const int lists = _cloud->count(FakeCloudService::listPath);
        if (action == "up")
            _state->listing().navigateUp();
        else
            _state->listing().navigateToPathIndex(action.toInt());
        settle();
        QList<qint64> ids;
        for (const CloudPathSeg &seg : _state->path())
            ids << seg.id;
        QCOMPARE(ids, path);
        QCOMPARE(_cloud->count(FakeCloudService::listPath), lists + (reloads ? 1 : 0));
        // For an ignored index this still finds the request made on entering folder 6.
        QCOMPARE(_cloud->requestsTo(FakeCloudService::listPath).last().queryValue("folderId"),
                 QString::number(path.isEmpty() ? 0 : path.last()));
        QCOMPARE(_state->selectedLabelIds().isEmpty(), reloads);
    }

    // With 25 labels and a page size of 20, the first page shows 20 and the second adds the other
    // 5. The total is then reached, and nothing more can be loaded.
    void loadMoreAsksForTheNextPage()
    {
        addLabels(25);
        startBrowser();
        QCOMPARE(_state->labels().size(), 20);
        QVERIFY(_state->listing().canLoadMore());
        _state->listing().loadMore();
        settle();
        QCOMPARE(_cloud->requestsTo(FakeCloudService::listPath).last().queryValue("pageNum"), QString("2"));
        QCOMPARE(_state->labels().size(), 25);
        QVERIFY(!_state->listing().canLoadMore());
        // A raised counter reloads page 1 of the same folder.
        cloudFilesRefreshProvider().trigger();
        settle();
        QCOMPARE(_cloud->requestsTo(FakeCloudService::listPath).last().queryValue("pageNum"), QString("1"));
        // The reload replaces the rows instead of adding to them, so the 5 from page 2 are gone
        // until they are asked for again.
        QCOMPARE(_state->labels().size(), 20);
    }
};

QEMBRA_TEST_MAIN(TestCloudBrowserListing)
#include "test_cloud_browser_listing.moc"
