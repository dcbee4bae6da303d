#include "support/test_main.h"

#include "helper_cloud_browser_state.h"

#include "services/cloud_auth_storage.h"

#include <QtTest>

// New folders and the editing of folder names in the cloud browser.
class TestCloudBrowserFolderNames : public CloudBrowserStateTestCase {
    Q_OBJECT
private Q_SLOTS:
    void folderNames()
    {
        _cloud->folders = {{5, 0, "Kept"}};
        startBrowser();
        // A new folder exists only in the page, its editor open, until its name is committed.
        _state->folderNames().addLocalFolder();
        const QString local = *_state->folderNames().editingFolderId();
        QVERIFY(local.startsWith("local-"));
        QCOMPARE(_state->folderNames().folderNameText(local), QString("New folder 1"));
        // A reload keeps it, behind the listed ones.
        _state->listing().loadData(true);
        settle();
        QCOMPARE(_state->folders().size(), 2);
        QCOMPARE(_state->folders().last().id, local);
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), 0);

        // Enter, then the focus loss that follows: one save, the creation.
        _state->folderNames().setFolderNameText(local, "  Boxes ");
        _state->folderNames().commitFolderName(local, _state->folderNames().folderNameText(local));
        _state->folderNames().folderEditorLostFocus(local);
        settle();
        QList<RecordedRequest> saves = _cloud->requestsTo("/app/flutter/folder/save");
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().body, QByteArray(R"({"parentId":0,"name":"Boxes","sortOrder":0})"));
        const LocalFolderEntry saved = _state->folders().last();
        QVERIFY(saved.isSaved());
        QCOMPARE(saved.name, QString("Boxes"));
        QVERIFY(!_state->folderNames().editingFolderId());

        // A refused rename shows the service's text and returns to the saved name.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            out = ScriptedAnswer::json(R"({"code":500,"msg":"name in use"})");
            return request.rawPath == "/app/flutter/folder/save";
        };
        _state->folderNames().startFolderEditing(saved.id);
        _state->folderNames().commitFolderName(saved.id, "Other");
        settle();
        QCOMPARE(_shown->toasts.last(), QString("name in use"));
        QCOMPARE(_state->folderNames().folderNameText(saved.id), QString("Boxes"));
        QCOMPARE(_state->folderNames().editingFolderId(), std::optional<QString>(saved.id));
        // Escape ends the rename on the saved name, without a request.
        _state->folderNames().setFolderNameText(saved.id, "Other");
        _state->folderNames().cancelFolderEditing(saved.id);
        QVERIFY(!_state->folderNames().editingFolderId());
        QCOMPARE(_state->listing().folder(saved.id)->name, QString("Boxes"));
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
        CloudAuthStorage::clear();
        _shown->duringLogin = [logsIn] {
            if (logsIn)
                CloudAuthStorage::persist(QStringLiteral("tok"));
        };
        _state->folderNames().addLocalFolder();
        QCOMPARE(_shown->logins, 0);
        const QString local = *_state->folderNames().editingFolderId();
        _state->folderNames().commitFolderName(local, "Later");
        settle();
        QCOMPARE(_shown->logins, 1);
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), logsIn ? 1 : 0);
        QCOMPARE(_state->folders().size(), 1);
        QCOMPARE(_state->folders().first().isSaved(), logsIn);
        QCOMPARE(bool(_state->folderNames().editingFolderId()), !logsIn);
    }
};

QEMBRA_TEST_MAIN(TestCloudBrowserFolderNames)
#include "test_cloud_browser_folder_names.moc"
