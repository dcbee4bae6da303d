/*
 * Runs the cloud browser's state through loading, sorting, selecting, deleting, renaming, pasting,
 * dropping and navigating, and checks both what the state holds and what the service was asked. A
 * test sets the service's labels and folders first, since the start loads them at once, then
 * starts the browser, acts on it and waits for quiet before comparing. Failures and slow answers
 * are scripted through the service's override. What the user would see, such as toasts, snacks and
 * login requests, is recorded by the hooks handed to the state. Service, hooks and state are made
 * anew for each test row, so counts never carry over.
 */
#include "support/main_window.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "helper_cloud_service.h"

#include "browser/cloud_browser_state.h"
#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"

#include <QMimeData>
#include <QtTest>

// Lets listFailures keep a whole scripted answer in a data column, because addColumn and QFETCH
// work through Qt's meta types.
Q_DECLARE_METATYPE(ScriptedAnswer)

// The cloud browser's state and operations against a label service on 127.0.0.1, without widgets.
class TestCloudBrowserState : public QObject {
    Q_OBJECT
private:
    // Declared first, so it is set up before the other members and torn down after them.
    SettingsSandbox _settings;
    // Answers the state's requests and logs them; tests change its labels, folders and override
    // directly to shape the next answers.
    std::unique_ptr<FakeCloudService> _cloud;
    // Must outlive the state, which is built with hooks taken from it.
    std::unique_ptr<RecordedHooks> _shown;
    // Empty until a test starts the browser, so anything reading rows before that would
    // dereference null.
    std::unique_ptr<CloudBrowserState> _state;
    // The open tabs live while observed, as the main window observes them in the program: unobserved, a
    // tab opened late is dropped with the released tab list.
    Observation _tabsObserved = homePageViewModelProvider().observe(this, [] {});

    // Returns once the first load is over, so a test can take its baseline counts right after it.
    // Labels and folders have to be in the service before this call.
    void startBrowser()
    {
        _state = std::make_unique<CloudBrowserState>(_shown->hooks());
        _state->start();
        settle();
    }
    // Waits until no load runs and the service has heard nothing new for a while.
    void settle()
    {
        // No request count equals -1, so the first poll can never pass as quiet.
        int seen = -1;
        int quietRounds = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const int now = int(_cloud->server().requests().size());
                // One new request or a running load sets the count back to 0. Fifteen quiet polls
                // in a row are needed because a finished load may be followed by another request a
                // moment later.
                quietRounds = now == seen && !_state->loading() ? quietRounds + 1 : 0;
                seen = now;
                return quietRounds >= 15;
            },
            10000));
    }
    // Keeps the order of the rows and also rows with an empty id, so comparisons check order as
    // well as content.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const CloudLabelItem &row : _state->labels())
            ids << row.id;
        return ids;
    }
    // Appends, so several calls can fill several folders. Id and title are the same text:
    // addLabels(2, 5, "A") adds A1 and A2 to folder 5. The prefix keeps ids apart between folders.
    void addLabels(int count, qint64 folderId = 0, const QString &prefix = QStringLiteral("L"))
    {
        for (int i = 1; i <= count; ++i)
            _cloud->labels << FakeCloudService::Label{prefix + QString::number(i), folderId,
                                                      prefix + QString::number(i)};
    }
    // The reference points into the state's current list, so look the row up again after a reload
    // instead of keeping it.
    const CloudLabelItem &row(const QString &id) const
    {
        for (const CloudLabelItem &item : _state->labels()) {
            if (item.id == id)
                return item;
        }
        // Does not return, which is why no value follows. An unknown id is a mistake in the test
        // itself and ends the whole run.
        qFatal("no such row");
    }

private Q_SLOTS:
    void initTestCase() { prepareCloudTests(); }
    // QtTest calls this before each test function and again for each data row.
    void init()
    {
        _cloud = FakeCloudService::loggedIn();
        _shown = std::make_unique<RecordedHooks>();
    }
    // The state goes first, so it is gone before the service it sends requests to.
    void cleanup()
    {
        _state.reset();
        _cloud.reset();
    }

    // Fixes the order of the first load: label list, one detail request per label with an id, then
    // the folder list. The label with the empty id still gets its row but neither a detail request
    // nor a cached payload.
    void firstLoadAsksForPageOneThenDetailsThenFolders()
    {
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
        // The first request is the list and the last the folder list, so this takes what lies
        // between. A folder list sent too early would turn up among the details and fail the
        // comparison.
        for (int i = 1; i < sent.size() - 1; ++i)
            details << QString::fromUtf8(sent.at(i).rawPath);
        // The details may be sent in either order, so only the set is compared.
        details.sort();
        QCOMPARE(details, QStringList({"/app/flutter/label/a", "/app/flutter/label/b"}));
        QCOMPARE(sent.last().rawPath, QByteArray("/app/flutter/folder/list"));
        QCOMPARE(sent.last().queryValue("parentId"), QString("0"));
        QCOMPARE(shownIds(), QStringList({"a", "", "b"}));
        // The outer check asks whether the cache has an entry for the label, the inner one whether
        // that entry holds a payload.
        QVERIFY(_state->cachedPayload("a") && _state->cachedPayload("a")->has_value());
        QVERIFY(!_state->cachedPayload(""));
        QCOMPARE(_state->folders().size(), 1);
        QVERIFY(_state->loadedOnce());
    }

    // A reload reads every label again, and the thumbnails shown meanwhile stay: a label that left the list
    // loses its payload, the others keep theirs until their new one arrives.
    void aReloadKeepsTheThumbnailsUntilTheyAreReadAgain()
    {
        _cloud->labels = {{"a", 0, "A"}, {"b", 0, "B"}};
        startBrowser();
        QVERIFY(_state->cachedPayload("a") && _state->cachedPayload("a")->has_value());
        // Only the service changes here; the page still shows b until the reload below.
        _cloud->labels.removeLast();
        // Returning true answers the request with the scripted reply; returning false leaves it to
        // the service's own data.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath != "/app/flutter/label/a")
                return false;
            answer = serviceOk(R"({"id":"a","title":"A","version":2,"payload":{"width":50,"height":30}})");
            // The delay opens a window in which the new detail has been asked for but not
            // answered; the checks before settle have to run inside it.
            answer.delayMs = 500;
            return true;
        };
        _state->loadData(true);
        // The first request came from the start, the second from the reload. Seeing it proves that
        // the old payload was not simply reused without asking.
        QTRY_COMPARE(_cloud->count("/app/flutter/label/a"), 2);
        QCOMPARE(shownIds(), QStringList{"a"});
        QVERIFY(_state->cachedPayload("a") && _state->cachedPayload("a")->has_value());
        // Width 40 is the payload from the first load, 50 the one from the delayed answer, so the
        // number tells which of them is cached.
        QCOMPARE((**_state->cachedPayload("a"))["width"], Json(40));
        QVERIFY(!_state->cachedPayload("b"));
        settle();
        QCOMPARE((**_state->cachedPayload("a"))["width"], Json(50));
    }

    // Each click on a sort field moves it from off to ascending, then descending, then off, and a
    // field that stays on moves to the front. Size presets are switched on and off and keep the
    // order in which they were chosen.
    void sortAndFilterChoicesMakeTheQuery_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("expected"); // query keys and values after the page and folder keys
        QTest::newRow("name") << QStringList{"title"} << "order1Field=title&order1Dir=asc";
        QTest::newRow("name, size") << QStringList{"title", "size"}
                                    << "order1Field=size&order1Dir=asc&order2Field=title&order2Dir=asc";
        QTest::newRow("name, size, name") << QStringList{"title", "size", "title"}
                                          << "order1Field=title&order1Dir=desc&order2Field=size&order2Dir=asc";
        // The title goes ascending, descending, then off, with the size switched on in between.
        // The size is left alone and moves up to order1.
        QTest::newRow("name thrice, size")
            << QStringList{"title", "size", "title", "title"} << "order1Field=size&order1Dir=asc";
        // Each preset becomes a width,height pair and pairs are joined by semicolons, so 50x80mm
        // is sent as 50,80.
        QTest::newRow("sizes in the order chosen")
            << QStringList{"50x80mm", "40x30mm"} << "filterSizePairs=50,80;40,30";
        QTest::newRow("a size chosen twice is off")
            << QStringList{"50x80mm", "40x30mm", "50x80mm"} << "filterSizePairs=40,30";
        QTest::newRow("search asks nothing") << QStringList{"search"} << "";
    }
    // Plays the clicks one by one and reads the query of the last list request. Keys are joined in
    // the order sent, so the expected text fixes their order too.
    void sortAndFilterChoicesMakeTheQuery()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, expected);
        startBrowser();
        for (const QString &click : clicks) {
            if (click == "title")
                _state->setSortState(_state->sortState().cycleTitle());
            else if (click == "size")
                _state->setSortState(_state->sortState().cycleSize());
            else if (click == "search")
                _state->setSearchText("x");
            else
                _state->toggleSizePreset(click);
            // Lets the reload of one choice finish before the next, so the last list request
            // carries all the choices.
            settle();
        }
        // The one list request is that of the start: searching filters the rows already loaded.
        if (clicks == QStringList{"search"})
            QCOMPARE(_cloud->count(FakeCloudService::listPath), 1);
        const RecordedRequest last = _cloud->requestsTo(FakeCloudService::listPath).last();
        QStringList pairs;
        for (const QString &key : last.queryKeys()) {
            if (key != "pageNum" && key != "pageSize" && key != "folderId")
                pairs << key + "=" + last.queryValue(key);
        }
        QCOMPARE(pairs.join('&'), expected);
    }

    // A 401 asks for the login whether it is the HTTP status or the code inside the envelope.
    // Other failures are told in a snack. In the malformed row the id is a number instead of a
    // string, which rejects the page even though its code is 200.
    void listFailures_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("login");
        QTest::newRow("401 status") << ScriptedAnswer::json("{}", 401) << true;
        QTest::newRow("401 in the envelope") << ScriptedAnswer::json(R"({"code":401,"msg":"expired"})") << true;
        QTest::newRow("server error") << ScriptedAnswer::json(R"({"code":500,"msg":"boom"})") << false;
        QTest::newRow("malformed row") << ScriptedAnswer::json(
            R"({"code":200,"total":1,"rows":[{"id":5,"title":"x"}]})")
                                       << false;
        QTest::newRow("rows of another kind")
            << ScriptedAnswer::json(R"({"code":200,"total":1,"rows":{"a":1}})") << false;
    }
    // Login and snack exclude each other: a failure leads to exactly one of them.
    void listFailures()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, login);
        _cloud->override = [answer](const RecordedRequest &request, ScriptedAnswer &out) {
            // Written for every request, but it counts only when the function returns true, that
            // is for the label list.
            out = answer;
            return request.rawPath == "/app/flutter/label/list";
        };
        startBrowser();
        QCOMPARE(_shown->logins, login ? 1 : 0);
        QCOMPARE(_shown->snacks.size(), login ? 0 : 1);
        if (!login)
            QVERIFY(_shown->snacks.first().startsWith("Could not load the cloud labels: "));
        // A failed load still counts as a finished first load, so a view waiting on either flag is
        // released.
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
        // Starts from the recording hooks and replaces only the change callback, which is why the
        // state is built here and not through startBrowser.
        CloudBrowserHooks hooks = _shown->hooks();
        hooks.changed = [&] {
            // The state may report a change while it is still being constructed, when the pointer
            // is not yet set and shownIds would dereference null.
            if (_state)
                seen << shownIds();
        };
        _state = std::make_unique<CloudBrowserState>(hooks);
        _state->start();
        settle();
        // Folder A answers late; B is entered meanwhile.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/label/list" || request.queryValue("folderId") != "5")
                return false;
            Json envelope = {{"code", 200},
                             {"total", 2},
                             {"rows", {{{"id", "A1"}, {"title", "A1"}}, {{"id", "A2"}, {"title", "A2"}}}}};
            out = ScriptedAnswer::json(QByteArray::fromStdString(envelope.dump()));
            out.delayMs = 400;
            return true;
        };
        // Drops what the first load reported, so only states after entering folder A are judged.
        seen.clear();
        _state->enterFolder(*_state->folder("5"));
        // Long enough for the request for folder A to leave, far shorter than the 400 ms its
        // answer takes, so the browser moves on while that load is open.
        QTest::qWait(50);
        _state->navigateToPathIndex(-1);
        // The entry is written out by hand because the root's folder list, just asked for again,
        // need not be there yet.
        _state->enterFolder(LocalFolderEntry{"6", "B", "B", 1, 0});
        settle();
        // Checking A1 is enough, as A1 and A2 come in the same answer.
        for (const QStringList &ids : std::as_const(seen))
            QVERIFY2(!ids.contains("A1"), qPrintable(ids.join(',')));
        QCOMPARE(shownIds(), QStringList({"B1", "B2"}));
        QCOMPARE(_state->path().last().id, 6);

        // A sort change while a load runs ends with rows of the new sort.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/label/list")
                return false;
            const bool sorted = request.hasQueryItem("order1Field");
            // Both answers hold the same two ids in opposite order, so the final order alone tells
            // which answer was kept.
            Json rows = sorted ? Json::array({{{"id", "B2"}, {"title", "B2"}}, {{"id", "B1"}, {"title", "B1"}}})
                               : Json::array({{{"id", "B1"}, {"title", "B1"}}, {{"id", "B2"}, {"title", "B2"}}});
            out = ScriptedAnswer::json(
                QByteArray::fromStdString(Json({{"code", 200}, {"total", 2}, {"rows", rows}}).dump()));
            // The unsorted answer is the slow one. If the state took answers as they came, it
            // would arrive last and overwrite the sorted rows.
            out.delayMs = sorted ? 0 : 300;
            return true;
        };
        _state->loadData(true);
        // Called without settling first, so the sort changes while the unsorted load is still
        // running.
        _state->setSortState(_state->sortState().cycleTitle());
        settle();
        QCOMPARE(shownIds(), QStringList({"B2", "B1"}));
    }

    void clicksSelectOrOpen_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("349 ms apart") << 349 << true;
        QTest::newRow("350 ms apart") << 350 << false;
    }
    // Two taps on one label: the data rows sit on both sides of the 350 ms limit, where the limit
    // itself no longer opens. The label is selected in both cases.
    void clicksSelectOrOpen()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, opens);
        addLabels(2);
        startBrowser();
        const int detailsBefore = int(_cloud->server().requests().size());
        // Put in place after the start. From here on the time between taps passes only through
        // advance.
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->labelPrimaryTap(row("L1"), false);
        timers.advance(gapMs);
        _state->labelPrimaryTap(row("L1"), false);
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L1"}));
        if (opens) {
            // Opening needs an answer from the service, so this waits in real time for the second
            // tab.
            QVERIFY(QTest::qWaitFor([] { return tabCount() == 2; }, 15000));
            QCOMPARE(_cloud->requestsTo("/app/flutter/label/L1").size(), 2); // the list's and the open's own
            QCOMPARE(*homePageViewModelProvider().read()->getSelectPage()->filePath, QString("cloud://L1"));
        } else {
            QTest::qWait(100);
            QCOMPARE(int(_cloud->server().requests().size()), detailsBefore);
            QCOMPARE(tabCount(), 1);
        }
        // Shift adds and removes; a plain click leaves one.
        _state->labelPrimaryTap(row("L2"), true);
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L1", "L2"}));
        // Goes past the 350 ms limit, so the next tap on L1 can only count as a single one and
        // takes it out of the selection.
        timers.advance(400);
        _state->labelPrimaryTap(row("L1"), true);
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L2"}));
    }

    // The targets are the selected labels that the search still shows if the clicked row is among
    // the selection, otherwise the clicked row alone.
    void menuTargetsFollowSelectionAndSearch()
    {
        addLabels(3);
        startBrowser();
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->labelPrimaryTap(row("L3"), false);
        _state->labelPrimaryTap(row("L1"), true);
        auto ids = [](const QList<CloudLabelItem> &items) {
            QStringList out;
            for (const CloudLabelItem &item : items)
                out << item.id;
            return out;
        };
        QCOMPARE(ids(_state->labelMenuTargets(row("L1"))), QStringList({"L3", "L1"}));
        QCOMPARE(ids(_state->labelMenuTargets(row("L2"))), QStringList({"L2"}));
        _state->setSearchText("  l1 ");
        // L3 no longer matches the search and is left out, so a menu action cannot touch a label
        // the user does not see. The selection itself keeps L3.
        QCOMPARE(ids(_state->labelMenuTargets(row("L1"))), QStringList({"L1"}));
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L3", "L1"}));
    }

    // One refused label does not stop the others: all three deletes are sent, and a single toast
    // gives the number that failed.
    void deletingSeveralReportsThoseThatFailed()
    {
        addLabels(3);
        startBrowser();
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            // The quotes are part of the match, so only the exact id L2 is refused.
            if (request.rawPath != "/app/flutter/label/delete" || !request.body.contains("\"L2\""))
                return false;
            out = ScriptedAnswer::json(R"({"code":500,"msg":"no"})", 500);
            return true;
        };
        const int counter = cloudFilesRefreshProvider().value();
        const int listsBefore = _cloud->count(FakeCloudService::listPath);
        _state->deleteLabels(_state->labels());
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/delete"), 3);
        QCOMPARE(_shown->toasts, QStringList{trKey(QStringLiteral("delete_partial_failed"),
                                                   {{QStringLiteral("n"), QStringLiteral("1")}})});
        // The counter rises once for the whole batch, not once per deleted label, and it does so
        // despite the failure.
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        QVERIFY(_cloud->count(FakeCloudService::listPath) >= listsBefore + 1);
        QCOMPARE(shownIds(), QStringList({"L2"}));
    }

    void aDeleteReloadsTheListOnce_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("one label") << "label";
        QTest::newRow("several labels") << "labels";
        QTest::newRow("a folder") << "folder";
    }
    // The counter still rises for the other cloud views, but the browser that reloaded does not again.
    void aDeleteReloadsTheListOnce()
    {
        QFETCH(QString, what);
        addLabels(3);
        _cloud->folders = {{5, 0, "A"}};
        startBrowser();
        const int counter = cloudFilesRefreshProvider().value();
        const int lists = _cloud->count(FakeCloudService::listPath);
        const int folderLists = _cloud->count(FakeCloudService::folderListPath);
        if (what == "label")
            _state->deleteLabels({row("L1")});
        else if (what == "labels")
            _state->deleteLabels(_state->labels().mid(0, 2));
        else
            _state->folderMenuAction(*_state->folder("5"), "delete");
        // The toast shows that the delete has been answered; the settle after it leaves time for a
        // second, unwanted reload to reach the counts.
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        settle();
        QCOMPARE(_shown->toasts, QStringList{trKey(QStringLiteral("delete_success"))});
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        // Were the browser to react to its own raise of the counter, both lists would be asked for
        // twice and the counts would be 2 higher.
        QCOMPARE(_cloud->count(FakeCloudService::listPath), lists + 1);
        QCOMPARE(_cloud->count(FakeCloudService::folderListPath), folderLists + 1);
    }

    // Follows one folder from its unsaved state through creation, a refused rename and a rename
    // given up. The steps build on each other, so their order matters.
    void folderNames()
    {
        _cloud->folders = {{5, 0, "Kept"}};
        startBrowser();
        // A new folder exists only in the page, its editor open, until its name is committed.
        _state->addLocalFolder();
        const QString local = *_state->editingFolderId();
        // The prefix sets an unsaved folder apart from the saved ones, whose ids are numbers
        // written as text.
        QVERIFY(local.startsWith("local-"));
        QCOMPARE(_state->folderNameText(local), QString("New folder 1"));
        // A reload keeps it, behind the listed ones.
        _state->loadData(true);
        settle();
        QCOMPARE(_state->folders().size(), 2);
        QCOMPARE(_state->folders().last().id, local);
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), 0);

        // Enter, then the focus loss that follows: one save, the creation.
        _state->setFolderNameText(local, "  Boxes ");
        // The text is trimmed on commit: "  Boxes " is sent as "Boxes".
        _state->commitFolderName(local, _state->folderNameText(local));
        _state->folderEditorLostFocus(local);
        settle();
        QList<RecordedRequest> saves = _cloud->requestsTo("/app/flutter/folder/save");
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().body, QByteArray(R"({"parentId":0,"name":"Boxes","sortOrder":0})"));
        // A copy, taken after the save because the folder now goes by the id the service gave it;
        // the local id is no longer used below.
        const LocalFolderEntry saved = _state->folders().last();
        QVERIFY(saved.isSaved());
        QCOMPARE(saved.name, QString("Boxes"));
        QVERIFY(!_state->editingFolderId());

        // A refused rename shows the service's text and returns to the saved name.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            out = ScriptedAnswer::json(R"({"code":500,"msg":"name in use"})");
            return request.rawPath == "/app/flutter/folder/save";
        };
        _state->startFolderEditing(saved.id);
        _state->commitFolderName(saved.id, "Other");
        settle();
        QCOMPARE(_shown->toasts.last(), QString("name in use"));
        QCOMPARE(_state->folderNameText(saved.id), QString("Boxes"));
        // The editor stays open after a refusal, so another name can be tried at once.
        QCOMPARE(_state->editingFolderId(), std::optional<QString>(saved.id));
        // Escape ends the rename on the saved name, without a request.
        _state->setFolderNameText(saved.id, "Other");
        _state->cancelFolderEditing(saved.id);
        QVERIFY(!_state->editingFolderId());
        QCOMPARE(_state->folder(saved.id)->name, QString("Boxes"));
        // The creation and the refused rename make two; the rename ended by Escape adds none.
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), 2);
    }

    // Logged out, a new folder is made in the page without the login; committing its name asks for the login:
    // closed without one, nothing is sent and the folder stays unsaved with its editor open; after a login the
    // folder is made.
    void aNewFolderAsksForTheLoginWhenItsNameIsCommitted_data()
    {
        QTest::addColumn<bool>("logsIn");
        QTest::newRow("the login is cancelled") << false;
        QTest::newRow("the user logs in") << true;
    }
    void aNewFolderAsksForTheLoginWhenItsNameIsCommitted()
    {
        QFETCH(bool, logsIn);
        startBrowser();
        // Done after the start, so the first load still runs logged in and asks for no login of
        // its own.
        CloudAuthStorage::clear();
        // Runs while the login is shown. Storing a token stands for a user who logs in, storing
        // nothing for one who closes it.
        _shown->duringLogin = [logsIn] {
            if (logsIn)
                CloudAuthStorage::persist(QStringLiteral("tok"));
        };
        _state->addLocalFolder();
        QCOMPARE(_shown->logins, 0);
        const QString local = *_state->editingFolderId();
        _state->commitFolderName(local, "Later");
        settle();
        QCOMPARE(_shown->logins, 1);
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), logsIn ? 1 : 0);
        QCOMPARE(_state->folders().size(), 1);
        QCOMPARE(_state->folders().first().isSaved(), logsIn);
        // The editor closes only with the save; without the login it stays open on the unsaved
        // folder.
        QCOMPARE(bool(_state->editingFolderId()), !logsIn);
    }

    // Copying leaves the clipboard filled, unlike a cut that has been pasted in full. Three labels
    // pasted twice make six copy requests.
    void copiedLabelsPasteEveryTime()
    {
        addLabels(3);
        _cloud->folders = {{5, 0, "Sub"}};
        startBrowser();
        _state->labelMenuAction("copy", _state->labels());
        _state->pasteHere(5, "Sub");
        settle();
        _state->pasteHere(5, "Sub");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/copy"), 6);
        QVERIFY(_state->clipboard());
        QCOMPARE(_shown->toasts.last(), QString("Pasted into Sub"));
    }

    // A paste is refused when it would change nothing or would put a folder inside itself. Folder
    // 6 lies in folder 5, which makes it the descendant.
    void refusedPastesSendNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("toast");
        QTest::newRow("cut labels into their folder") << "labels"
                                                      << "The items are already in this folder";
        QTest::newRow("folder into itself") << "itself"
                                            << "A folder cannot be pasted into itself or a folder inside it";
        QTest::newRow("folder into a descendant") << "descendant"
                                                  << "A folder cannot be pasted into itself or a folder inside it";
    }
    void refusedPastesSendNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, toast);
        addLabels(2);
        _cloud->folders = {{5, 0, "Outer"}, {6, 5, "Inner"}};
        startBrowser();
        if (what == "labels") {
            _state->labelMenuAction("cut", _state->labels());
            _state->pasteHere(0, "root");
        } else {
            _state->folderMenuAction(*_state->folder("5"), "copy");
            if (what == "itself") {
                _state->folderMenuAction(*_state->folder("5"), "pasteInto");
            } else {
                _state->enterFolder(*_state->folder("5"));
                // Folder 6 is listed only inside folder 5, so the lookup below needs that load to
                // be finished.
                settle();
                _state->folderMenuAction(*_state->folder("6"), "pasteInto");
            }
        }
        const int sent = int(_cloud->server().requests().size());
        // Gives a request of the refused paste time to arrive before counting again.
        QTest::qWait(50);
        QCOMPARE(int(_cloud->server().requests().size()), sent);
        QCOMPARE(_shown->toasts.last(), toast);
        // A refusal keeps the clipboard, so the same items can still be pasted somewhere else.
        QVERIFY(_state->clipboard());
    }

    // Labels are moved one after another and the first refusal ends the paste. L1 is moved, L2 is
    // refused and L3 is never sent, which makes two requests, and the clipboard keeps L2 and L3.
    void aCutPasteFailingPartWayKeepsOnlyTheRest()
    {
        addLabels(3);
        _cloud->folders = {{5, 0, "Sub"}};
        startBrowser();
        _state->labelMenuAction("cut", _state->labels());
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/label/move" || !request.body.contains("\"L2\""))
                return false;
            out = ScriptedAnswer::json(R"({"code":500,"msg":"locked"})");
            return true;
        };
        _state->pasteHere(5, "Sub");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/move"), 2);
        QCOMPARE(_shown->toasts.last(), QString("locked"));
        QCOMPARE(shownIds(), QStringList({"L2", "L3"}));
        QCOMPARE(_state->clipboard()->labels.size(), 2);
        // With the refusal gone, the same clipboard is pasted again: two more moves make four, and
        // now that nothing is left the clipboard is emptied.
        _cloud->override = {};
        _state->pasteHere(5, "Sub");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/move"), 4);
        QVERIFY(!_state->clipboard());
        QVERIFY(shownIds().isEmpty());
    }

    void aDroppedLabelMovesIntoTheFolder()
    {
        addLabels(2);
        _cloud->folders = {{5, 0, "Sub"}};
        startBrowser();
        const int counter = cloudFilesRefreshProvider().value();
        // The caller owns the drag data; acceptsDrop and drop only get to look at it.
        std::unique_ptr<QMimeData> dragged(CloudBrowserState::dragData(row("L1")));
        std::unique_ptr<QMimeData> foreign(new QMimeData);
        // Plain text is refused even when it equals a label's id: only data made by dragData
        // counts.
        foreign->setText("L1");
        QVERIFY(!_state->acceptsDrop("5", foreign.get()));
        QVERIFY(_state->acceptsDrop("5", dragged.get()));
        QVERIFY(_state->drop("5", dragged.get()));
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        const RecordedRequest move = _cloud->requestsTo("/app/flutter/label/move").first();
        // The move carries the label's version along with its id and the target folder.
        QCOMPARE(move.body, QByteArray(R"({"id":"L1","folderId":5,"version":1})"));
        QCOMPARE(_shown->toasts.last(), QString("Moved to Sub"));
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        QVERIFY(!shownIds().contains("L1"));
    }

    // A folder can be dropped on another saved folder unless that one is itself or already its
    // parent. An unsaved folder cannot be moved at all, as the service does not know its id.
    void folderDropRules_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<qint64>("draggedParent");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("onto a sibling") << "5" << qint64(0) << "6" << true;
        QTest::newRow("onto itself") << "5" << qint64(0) << "5" << false;
        QTest::newRow("into its own parent") << "5" << qint64(6) << "6" << false;
        QTest::newRow("an unsaved folder") << "local-x" << qint64(0) << "6" << false;
    }
    void folderDropRules()
    {
        QFETCH(QString, dragged);
        QFETCH(qint64, draggedParent);
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        _cloud->folders = {{5, 0, "A"}, {6, 0, "B"}};
        startBrowser();
        // The parent travels in the drag data. In the third row it says 6 although the service
        // lists folder 5 under the root, and the drop on 6 is refused by the dragged value.
        std::unique_ptr<QMimeData> data(
            CloudBrowserState::dragData(LocalFolderEntry{dragged, "A", "A", 1, draggedParent}));
        QCOMPARE(_state->acceptsDrop(target, data.get()), accepted);
    }

    // Indexes count the segments below the root, with -1 for the root itself. With the path 5, 6
    // the valid ones are -1, 0 and 1; -2 and 2 are ignored.
    void navigationFollowsThePath_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<qint64>>("path");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("up") << "up" << QList<qint64>{5} << true;
        QTest::newRow("root segment") << "-1" << QList<qint64>{} << true;
        QTest::newRow("first segment") << "0" << QList<qint64>{5} << true;
        QTest::newRow("own segment reloads") << "1" << QList<qint64>{5, 6} << true;
        QTest::newRow("below the root") << "-2" << QList<qint64>{5, 6} << false;
        QTest::newRow("past the end") << "2" << QList<qint64>{5, 6} << false;
    }
    void navigationFollowsThePath()
    {
        QFETCH(QString, action);
        QFETCH(QList<qint64>, path);
        QFETCH(bool, reloads);
        _cloud->folders = {{5, 0, "Outer"}, {6, 5, "Inner"}};
        // Placed in the innermost folder, so there is a label to select once the browser has got
        // there.
        addLabels(1, 6);
        startBrowser();
        _state->enterFolder(*_state->folder("5"));
        settle();
        _state->enterFolder(*_state->folder("6"));
        settle();
        _state->labelPrimaryTap(row("L1"), false);
        const int lists = _cloud->count(FakeCloudService::listPath);
        if (action == "up")
            _state->navigateUp();
        else
            _state->navigateToPathIndex(action.toInt());
        settle();
        QList<qint64> ids;
        for (const CloudPathSeg &seg : _state->path())
            ids << seg.id;
        QCOMPARE(ids, path);
        QCOMPARE(_cloud->count(FakeCloudService::listPath), lists + (reloads ? 1 : 0));
        // For an ignored index this is still the request from entering folder 6, which matches the
        // unchanged path.
        QCOMPARE(_cloud->requestsTo(FakeCloudService::listPath).last().queryValue("folderId"),
                 QString::number(path.isEmpty() ? 0 : path.last()));
        // A reload clears the selection, even one of the folder already shown; an ignored index
        // leaves it alone.
        QCOMPARE(_state->selectedLabelIds().isEmpty(), reloads);
    }

    void folderTapsSelectOrEnter_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("otherBetween");
        QTest::addColumn<bool>("enters");
        QTest::newRow("349 ms apart") << 349 << false << true;
        QTest::newRow("350 ms apart") << 350 << false << false;
        QTest::newRow("another folder between") << 100 << true << false;
    }
    // Entering takes two taps on the same folder less than 350 ms apart. In the last row the taps
    // on A are only 100 ms apart, but the tap on B between them makes the second one a fresh first
    // tap.
    void folderTapsSelectOrEnter()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, otherBetween);
        QFETCH(bool, enters);
        _cloud->folders = {{5, 0, "A"}, {6, 0, "B"}};
        addLabels(1);
        startBrowser();
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        // Selects a label first, to show that a plain tap on a folder clears the label selection.
        _state->labelPrimaryTap(row("L1"), false);
        // A copy, so both taps use the same entry whatever happens to the folder list in between.
        const LocalFolderEntry a = *_state->folder("5");
        _state->folderPrimaryTap(a, false);
        QVERIFY(_state->selectedLabelIds().isEmpty());
        if (otherBetween)
            _state->folderPrimaryTap(*_state->folder("6"), false);
        timers.advance(gapMs);
        _state->folderPrimaryTap(a, false);
        QCOMPARE(_state->path().size(), enters ? 1 : 0);
        if (!enters)
            QCOMPARE(_state->selectedFolderIds(), QStringList({"5"}));
    }

    // Unlike labels, folders are deleted one by one only up to the first refusal: 5 is deleted, 6
    // is refused, and 7 is never sent.
    void deletingFoldersStopsAtTheFirstFailure()
    {
        _cloud->folders = {{5, 0, "A"}, {6, 0, "B"}, {7, 0, "C"}};
        startBrowser();
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/folder/delete" || !request.body.contains("\"id\":6"))
                return false;
            out = ScriptedAnswer::json(R"({"code":500,"msg":"not empty"})");
            return true;
        };
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->folderPrimaryTap(*_state->folder("5"), false);
        _state->folderPrimaryTap(*_state->folder("6"), true);
        _state->folderPrimaryTap(*_state->folder("7"), true);
        // Folder 6 is one of three selected folders, so its menu offers what can be done to
        // several at once, and the delete below acts on all three.
        const QStringList values = _state->folderMenuValues(*_state->folder("6"));
        QCOMPARE(values, QStringList({"copy", "cut", "delete"}));
        const int lists = _cloud->count(FakeCloudService::listPath);
        _state->folderMenuAction(*_state->folder("6"), "delete");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/folder/delete"), 2);
        QCOMPARE(_shown->toasts.last(), QString("not empty"));
        QVERIFY(!_state->folder("5"));
        QVERIFY(_state->folder("6") && _state->folder("7"));
        // Folder 5 has left the page although the labels were not asked for again.
        QCOMPARE(_cloud->count(FakeCloudService::listPath), lists);
    }

    // An unsaved folder leaves the page alone: no request is sent for it, also when a saved one goes with it.
    void anUnsavedFolderIsDeletedInThePage_data()
    {
        QTest::addColumn<bool>("withSaved");
        QTest::newRow("alone, its editor open") << false;
        QTest::newRow("beside a saved folder") << true;
    }
    // The folder is made unsaved on purpose by giving it the name of the saved one; losing focus
    // then tries to commit it and sends nothing.
    void anUnsavedFolderIsDeletedInThePage()
    {
        QFETCH(bool, withSaved);
        _cloud->folders = {{5, 0, "A"}};
        startBrowser();
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->addLocalFolder();
        const LocalFolderEntry unsaved = _state->folders().last();
        _state->setFolderNameText(unsaved.id, "A"); // taken: the commit is refused, the folder stays unsaved
        _state->folderEditorLostFocus(unsaved.id);
        if (withSaved) {
            // A rename of the other folder, ended by Escape, leaves the unsaved one unedited and selectable.
            _state->startFolderEditing("5");
            _state->cancelFolderEditing("5");
            _state->folderPrimaryTap(*_state->folder("5"), false);
            _state->folderPrimaryTap(*_state->folder(unsaved.id), true);
        }
        // Beside the saved folder the menu takes both selected ones; alone it takes just the
        // folder clicked, which was never selected.
        QCOMPARE(_state->folderMenuTargets(unsaved).size(), withSaved ? 2 : 1);
        _state->folderMenuAction(unsaved, "delete");
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        settle();
        // One toast covers the whole delete, whether or not a request was needed.
        QCOMPARE(_shown->toasts, QStringList{trKey(QStringLiteral("delete_success"))});
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), 0);
        const QList<RecordedRequest> deletes = _cloud->requestsTo("/app/flutter/folder/delete");
        QCOMPARE(deletes.size(), withSaved ? 1 : 0);
        if (withSaved)
            QVERIFY(deletes.first().body.contains("\"id\":5"));
        QVERIFY(!_state->folder(unsaved.id));
        // Deleting the folder also ends its editor, which in the first row was still open.
        QVERIFY(!_state->editingFolderId());
    }

    // Pages hold 20 labels. Of 25, the first page shows 20 and the second adds the remaining 5
    // behind them, after which nothing is left to load.
    void loadMoreAsksForTheNextPage()
    {
        addLabels(25);
        startBrowser();
        QCOMPARE(_state->labels().size(), 20);
        QVERIFY(_state->canLoadMore());
        _state->loadMore();
        settle();
        QCOMPARE(_cloud->requestsTo(FakeCloudService::listPath).last().queryValue("pageNum"), QString("2"));
        QCOMPARE(_state->labels().size(), 25);
        QVERIFY(!_state->canLoadMore());
        // A raised counter reloads page 1 of the same folder.
        cloudFilesRefreshProvider().trigger();
        settle();
        QCOMPARE(_cloud->requestsTo(FakeCloudService::listPath).last().queryValue("pageNum"), QString("1"));
        // The reload replaces the rows instead of adding to them, so the 5 from the second page
        // are gone until they are loaded again.
        QCOMPARE(_state->labels().size(), 20);
    }

    void bandSelectsWhatItOverlaps_data()
    {
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("over three") << QRectF(5, 5, 400, 50) << QStringList{"a", "b", "c"};
        QTest::newRow("back over one") << QRectF(5, 5, 100, 50) << QStringList{"a"};
        QTest::newRow("touching an edge only") << QRectF(100, 5, 20, 50) << QStringList{};
        QTest::newRow("none") << QRectF(0, 200, 10, 10) << QStringList{};
    }
    // The tiles are 100 wide with gaps of 20. The second band ends at x 105, past a but short of b
    // at 120, so only a is selected.
    void bandSelectsWhatItOverlaps()
    {
        QFETCH(QRectF, band);
        QFETCH(QStringList, ids);
        const QList<std::pair<QString, QRectF>> tiles = {
            {"a", QRectF(0, 0, 100, 100)}, {"b", QRectF(120, 0, 100, 100)}, {"c", QRectF(240, 0, 100, 100)}};
        // The ids are expected in the order of the tiles passed in.
        QCOMPARE(CloudBrowserState::idsUnderBand(band, tiles), ids);
    }
};

// Has to come after the class, as does the moc include below, which is needed because the Q_OBJECT
// class is defined in a source file and not in a header.
QEMBRA_TEST_MAIN(TestCloudBrowserState)
#include "test_cloud_browser_state.moc"
