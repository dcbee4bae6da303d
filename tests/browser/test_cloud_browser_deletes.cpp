/*
 * Deletes labels and folders through the browser and checks what was sent, what was shown and how
 * often the lists were read again. Labels and folders differ on failure: a label delete goes on
 * past a refused label and reports how many failed, while a folder delete stops at the first
 * refusal. Both end in a toast, which the tests wait for or read to learn the result. Counts are
 * taken before the action and compared afterwards, since starting the browser already sends list
 * requests.
 */
#include "support/test_main.h"

#include "helper_cloud_browser_state.h"

#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"

#include <QtTest>

// Deletes of cloud labels and folders from the browser.
class TestCloudBrowserDeletes : public CloudBrowserStateTestCase {
    Q_OBJECT
private Q_SLOTS:
    // All three deletes are sent although L2 is refused. The failures are gathered into a single
    // toast with n = 1, and only L2 is left in the list.
    void deletingSeveralReportsThoseThatFailed()
    {
        addLabels(3);
        startBrowser();
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/label/delete" || !request.body.contains("\"L2\""))
                return false;
            out = ScriptedAnswer::json(R"({"code":500,"msg":"no"})", 500);
            return true;
        };
        const int counter = cloudFilesRefreshProvider().value();
        const int listsBefore = _cloud->count(FakeCloudService::listPath);
        _state->deletes().deleteLabels(_state->labels());
        // The toast marks the end of the deletes; settle() then gives the reload that follows time
        // to finish before the rows are compared.
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/delete"), 3);
        QCOMPARE(_shown->toasts, QStringList{trKey(QStringLiteral("delete_partial_failed"),
                                                   {{QStringLiteral("n"), QStringLiteral("1")}})});
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        // Only a lower bound here; the exact number of reloads is checked in
        // aDeleteReloadsTheListOnce().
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
            _state->deletes().deleteLabels({row("L1")});
        else if (what == "labels")
            _state->deletes().deleteLabels(_state->labels().mid(0, 2));
        else
            _state->folderMenuAction(*_state->listing().folder("5"), "delete");
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        settle();
        QCOMPARE(_shown->toasts, QStringList{trKey(QStringLiteral("delete_success"))});
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        // A raised counter makes the browser reload, so a delete that reloads by itself and also
        // raises the counter could read the list twice. Exactly one more request shows that its
        // own signal is not answered again.
        QCOMPARE(_cloud->count(FakeCloudService::listPath), lists + 1);
        QCOMPARE(_cloud->count(FakeCloudService::folderListPath), folderLists + 1);
    }

    // The folders go in order: 5 is deleted, 6 is refused and 7 is not sent, hence 2 requests.
    // Folder 5 still leaves the page, without a new list request, and the service's text is shown.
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
        // Declared before the scope that installs it, so it is destroyed after that scope ends.
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        // The second argument adds to the selection: false starts anew with 5, true joins 6 and 7
        // to it. The menu opened on 6 then acts on all three.
        _state->selection().folderPrimaryTap(*_state->listing().folder("5"), false);
        _state->selection().folderPrimaryTap(*_state->listing().folder("6"), true);
        _state->selection().folderPrimaryTap(*_state->listing().folder("7"), true);
        const QStringList values = _state->folderMenuValues(*_state->listing().folder("6"));
        QCOMPARE(values, QStringList({"copy", "cut", "delete"}));
        const int lists = _cloud->count(FakeCloudService::listPath);
        _state->folderMenuAction(*_state->listing().folder("6"), "delete");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/folder/delete"), 2);
        QCOMPARE(_shown->toasts.last(), QString("not empty"));
        QVERIFY(!_state->listing().folder("5"));
        QVERIFY(_state->listing().folder("6") && _state->listing().folder("7"));
        QCOMPARE(_cloud->count(FakeCloudService::listPath), lists);
    }

    // An unsaved folder leaves the page alone: no request is sent for it, also when a saved one goes with it.
    void anUnsavedFolderIsDeletedInThePage_data()
    {
        QTest::addColumn<bool>("withSaved");
        QTest::newRow("alone, its editor open") << false;
        QTest::newRow("beside a saved folder") << true;
    }

    void anUnsavedFolderIsDeletedInThePage()
    {
        QFETCH(bool, withSaved);
        _cloud->folders = {{5, 0, "A"}};
        startBrowser();
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->folderNames().addLocalFolder();
        // A copy, because the id is still needed after the folder has been removed from the page.
        const LocalFolderEntry unsaved = _state->folders().last();
        _state->folderNames().setFolderNameText(unsaved.id,
                                                "A"); // taken: the commit is refused, the folder stays unsaved
        _state->folderNames().folderEditorLostFocus(unsaved.id);
        if (withSaved) {
            // A rename of the other folder, ended by Escape, leaves the unsaved one unedited and selectable.
            _state->folderNames().startFolderEditing("5");
            _state->folderNames().cancelFolderEditing("5");
            _state->selection().folderPrimaryTap(*_state->listing().folder("5"), false);
            _state->selection().folderPrimaryTap(*_state->listing().folder(unsaved.id), true);
        }
        // The menu acts on the whole selection when its folder is part of it, here 5 and the
        // unsaved one; otherwise it acts on that folder alone.
        QCOMPARE(_state->selection().folderMenuTargets(unsaved).size(), withSaved ? 2 : 1);
        _state->folderMenuAction(unsaved, "delete");
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        settle();
        QCOMPARE(_shown->toasts, QStringList{trKey(QStringLiteral("delete_success"))});
        // The refused name "A" must not have reached the service either, when the editor lost its
        // focus or later.
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), 0);
        const QList<RecordedRequest> deletes = _cloud->requestsTo("/app/flutter/folder/delete");
        QCOMPARE(deletes.size(), withSaved ? 1 : 0);
        if (withSaved)
            QVERIFY(deletes.first().body.contains("\"id\":5"));
        QVERIFY(!_state->listing().folder(unsaved.id));
        // The editing state has to go with the folder, or it would name a folder that is no longer
        // in the page.
        QVERIFY(!_state->folderNames().editingFolderId());
    }
};

QEMBRA_TEST_MAIN(TestCloudBrowserDeletes)
#include "test_cloud_browser_deletes.moc"
