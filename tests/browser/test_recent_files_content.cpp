/*
 * Runs the recent files view against real files in a scratch folder and a scripted label service,
 * and checks both what the view shows and what is left on disk and in the cloud. A test first
 * fills _world, then calls show() or showWhileLoading(), and then acts through the tiles, the top
 * bar or a tile's menu. The results come back as toasts, as the folder's file list, as the cloud
 * ids the service was asked to delete, and as the value of the refresh counter. The open tabs are
 * state outside the window, so they are reset both before and after each test.
 */
#include "helper_browser.h"

#include "browser/label_file_tiles.h"
#include "browser/label_files_chrome.h"
#include "browser/label_files_top_bar.h"
#include "browser/pull_to_refresh.h"
#include "browser/recent_file_rename_dialog.h"
#include "browser/recent_files_content.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"
#include "platform/translations.h"
#include "print/label_print_preview_dialog.h"
#include "print/recording_printing_service.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

// The arguments of one call of the open callback, copied so that a test can compare them after the
// click.
struct Opened {
    QString path;
    std::optional<QString> cloudId;
    std::optional<qint64> cloudVersion;
};

} // namespace

// The recent files view on its own, over real label files in a temporary folder and a loopback label service.
class TestRecentFilesContent : public QObject {
    Q_OBJECT
private:
    // Holds the label folder and the scripted answers of the service; what a test needs for the
    // first reading is set here before the view is built.
    RecentFilesWorld _world;
    const std::shared_ptr<RecordingPrintingService> _printing = std::make_shared<RecordingPrintingService>();
    std::unique_ptr<QWidget> _window;
    // Owned by _window, its parent, so it is valid from showWhileLoading() until cleanup().
    RecentFilesContent *_view = nullptr;
    QList<Opened> _opened;
    // The open tabs live while observed, as the main window observes them in the program.
    Observation _tabsObserved = homePageViewModelProvider().observe(this, [] {});

    // Returns after the first reading has ended. Tests that look at the state during the reading
    // call showWhileLoading() instead.
    void show()
    {
        showWhileLoading();
        QTRY_VERIFY(!_view->isLoading());
    }

    void showWhileLoading()
    {
        _window = std::make_unique<QWidget>();
        _window->resize(1000, 760);
        _view = new RecentFilesContent(
            {[this](const QString &path, const std::optional<QString> &cloudId, std::optional<qint64> version) {
                 // Only records the call; no tab is opened here, so the tests see exactly what the
                 // view handed over.
                 _opened.append({path, cloudId, version});
             },
             {},
             _printing},
            _window.get());
        _view->resize(_window->size());
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }

    // Titles in the order of the tiles, and only of the tiles that the search lets through;
    // files() on the view also counts the hidden ones.
    QStringList shownTitles() const
    {
        QStringList titles;
        for (LabelFileTile *tile : _view->tiles())
            titles.append(tile->title());
        return titles;
    }

    // For tests where the order of the entries is not the point, such as local files mixed with
    // cloud labels.
    QStringList sortedTitles() const
    {
        QStringList titles = shownTitles();
        titles.sort();
        return titles;
    }

    // Leaves the menu open; the caller picks an entry with chooseMenuEntry().
    void openMenu(const QString &title)
    {
        LabelFileTile *tile = tileTitled(_view, title);
        QVERIFY(tile);
        QTest::mouseClick(tile->moreButton(), Qt::LeftButton);
    }

    // Chooses a file menu entry of the tile and answers the confirmation that follows, when one comes.
    void menuThenConfirm(const QString &title, const QString &entry, bool confirm = true)
    {
        openMenu(title);
        QVERIFY(chooseMenuEntry(_window.get(), entry));
        // The question may come some time after the menu entry was chosen, so it is awaited before
        // its button is looked up inside the layer.
        QTRY_VERIFY(PopupLayer::openLayerOver(_window.get()));
        auto *button = PopupLayer::openLayerOver(_window.get())
                           ->findChild<QPushButton *>(confirm ? "labelFilesConfirmOk" : "labelFilesConfirmCancel");
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Takes the whole way through menu, dialog and OK. It overloads the test slot of the same name
    // but stands outside the slots, so QtTest runs only the one without arguments.
    void rename(const QString &title, const QString &typed)
    {
        openMenu(title);
        QVERIFY(chooseMenuEntry(_window.get(), "Rename"));
        QTRY_VERIFY(_window->findChild<RecentFileRenameDialog *>());
        auto *dialog = _window->findChild<RecentFileRenameDialog *>();
        dialog->field()->clear();
        QTest::keyClicks(dialog->field(), typed);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        // With the dialog gone, the caller can go on to the toast and the folder.
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    // A tab left open by an earlier test would make a file of the same path count as open, and its
    // delete or rename would be refused.
    void init()
    {
        _world.reset();
        _opened.clear();
        resetTabs();
    }

    void cleanup()
    {
        // The window goes before the tabs, so no view is alive when they are reset.
        _window.reset();
        resetTabs();
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        // The query is compared with width x height: 40 and 30 in Small.qbl give "40x30".
        QTest::newRow("size") << "40x30" << QStringList{"Small"};
        // Trimmed, the query is empty, and an empty query filters nothing out.
        QTest::newRow("spaces show every file") << "   " << QStringList{"Big shelf", "Broken", "Small"};
        QTest::newRow("title, any case, trimmed") << " SHELF " << QStringList{"Big shelf"};
        QTest::newRow("nothing matches") << "zzz" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        _world.write("Small.qbl", R"({"width":40,"height":30})");
        _world.write("Big shelf.qbl", R"({"width":50.4,"height":79.6})");
        // Valid JSON, but an array where a label is an object: the file is still listed by its
        // name.
        _world.write("Broken.qbl", "[1,2]");
        show();
        // files() holds all three before anything is typed; the search narrows the tiles.
        QCOMPARE(_view->files().size(), 3);
        QTest::keyClicks(_view->topBar()->searchEdit(), query);
        QStringList titles = shownTitles();
        titles.sort();
        QCOMPARE(titles, shown);
        // Compares two booleans, so it fails both when the message is missing over an empty list
        // and when it stays beside tiles.
        QCOMPARE(_view->emptyMessage() != nullptr, shown.isEmpty());
        if (shown.isEmpty())
            QCOMPARE(_view->emptyMessage()->text(), QStringLiteral("No labels to show"));
        // A file that cannot be read shows the document icon and no size.
        if (LabelFileTile *broken = tileTitled(_view, "Broken")) {
            // Only the row of spaces shows this tile; in the other rows the lookup finds none and
            // the block is skipped.
            QVERIFY(!broken->thumbnail());
            QVERIFY(!broken->sizeLabel());
        }
    }

    // The local files show at once, the cloud labels join as they arrive with a line that tells how far the
    // reading is; a reload keeps every entry in place while it reads them again.
    void localFilesShowAtOnceAndCloudLabelsJoin()
    {
        _world.write("Local.qbl", R"({"width":40,"height":30})");
        _world.cloudRows = R"([{"id":"c1","title":"Cloud one","version":1,"updatedAt":"2030-01-02T10:00:00"},
                                {"id":"c2","title":"Cloud two","version":1,"updatedAt":"2030-01-01T10:00:00"}])";
        _world.payload = R"({"width":50,"height":30})";
        // Holds back c2 for two seconds, which leaves a span where c1 has joined and c2 has not:
        // the "1 of 2" checked below.
        _world.detailDelayMs = {{"c2", 2000}};
        showWhileLoading();
        // Checked without polling, and while isLoading() still holds: local files must not wait
        // for the service.
        QCOMPARE(shownTitles(), QStringList{"Local"});
        QVERIFY(_view->isLoading());
        QVERIFY(_view->topBar()->isVisible());
        QVERIFY(_view->progressLine()->isVisible());
        QTRY_VERIFY(shownTitles().contains("Cloud one"));
        QVERIFY(!shownTitles().contains("Cloud two"));
        QCOMPARE(_view->progressText()->text(), QStringLiteral("Reading the cloud labels: 1 of 2"));
        // QTRY_VERIFY gives up after five seconds by default; the delayed answer uses up two of
        // them, so this wait gets more room.
        QTRY_VERIFY_WITH_TIMEOUT(!_view->isLoading(), 10000);
        QCOMPARE(sortedTitles(), (QStringList{"Cloud one", "Cloud two", "Local"}));
        QVERIFY(!_view->progressLine()->isVisible());

        // A QPointer turns null when its tile is deleted, so the comparison at the end also
        // notices a tile that was torn down and built again.
        const QPointer<LabelFileTile> local = tileTitled(_view, "Local");
        QTest::mouseClick(_view->topBar()->refreshIcon(), Qt::LeftButton);
        QVERIFY(_view->isLoading());
        // Right after the click, with the second reading under way, the entries of the first one
        // must still be there.
        QCOMPARE(sortedTitles(), (QStringList{"Cloud one", "Cloud two", "Local"}));
        QTRY_VERIFY_WITH_TIMEOUT(!_view->isLoading(), 10000);
        QCOMPARE(sortedTitles(), (QStringList{"Cloud one", "Cloud two", "Local"}));
        // The tile of an entry that did not change stays the same tile.
        QCOMPARE(tileTitled(_view, "Local"), local.data());
    }

    void pullingTheListDownReadsItAgain()
    {
        _world.write("Small.qbl", R"({"width":40,"height":30})");
        show();
        // Written after the first reading has ended, so the view can learn of it only by reading
        // again.
        _world.write("Second.qbl", R"({"width":50,"height":30})");
        auto *scroll = _view->findChild<QScrollArea *>("recentFilesScroll");
        QWidget *viewport = scroll->viewport();
        QPointingDevice *touch = QTest::createTouchDevice();
        // One finger drag in four even moves. Multiplying before dividing makes the last move land
        // exactly on the distance: for 50 the moves are 12, 25, 37 and 50.
        auto pull = [&](int distance) {
            const QPoint start(viewport->width() / 2, 20);
            QTest::touchEvent(viewport, touch).press(0, start, viewport);
            for (int step = 1; step <= 4; ++step)
                QTest::touchEvent(viewport, touch).move(0, start + QPoint(0, distance * step / 4), viewport);
            QTest::touchEvent(viewport, touch).release(0, start + QPoint(0, distance), viewport);
        };
        // Ten pixels short of the threshold must start nothing, ten beyond it must start a
        // reading; together they pin the limit from both sides.
        pull(PullToRefresh::threshold - 10);
        QVERIFY(!_view->isLoading());
        pull(PullToRefresh::threshold + 10);
        QVERIFY(_view->isLoading());
        QVERIFY(_view->pullToRefresh()->isRefreshing());
        QTRY_VERIFY(!_view->isLoading());
        QVERIFY(!_view->pullToRefresh()->isRefreshing());
        QCOMPARE(_view->files().size(), 2);
    }

    void aTapHandsPathCloudIdAndVersionToOpen()
    {
        // write() gives back the full path, which is what the callback must receive.
        const QString path = _world.write("Linked.qbl", R"({"_cloudId":"c9","_cloudVersion":4})");
        show();
        // A point on the tile's body, since a click on its more button would open the menu
        // instead.
        QTest::mouseClick(tileTitled(_view, "Linked"), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(_opened.size(), 1);
        QCOMPARE(_opened[0].path, path);
        // Both values come from the file's own "_cloudId" and "_cloudVersion" entries; the service
        // lists no labels in this test.
        QCOMPARE(_opened[0].cloudId, std::optional<QString>("c9"));
        QCOMPARE(_opened[0].cloudVersion, std::optional<qint64>(4));
    }

    void deleteRemovesTheFileAndItsCloudLabel()
    {
        _world.write("Linked.qbl", R"({"_cloudId":"c1"})");
        _world.write("Other.qbl", "{}");
        show();
        // Taken before the cancelled delete. The final value of counter + 1 shows that the
        // cancelled one raised nothing and the confirmed one raised it once.
        const int counter = cloudFilesRefreshProvider().value();
        // Answers the question with Cancel first: both files must survive it.
        menuThenConfirm("Linked", "Delete", false);
        QCOMPARE(_world.folderFiles().size(), 2);
        menuThenConfirm("Linked", "Delete");
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Deleted"));
        QCOMPARE(_world.folderFiles(), QStringList{"Other.qbl"});
        // The id comes from the deleted file, so the service is asked for c1 and for nothing else.
        QCOMPARE(_world.deletedCloudIds(), QList<QByteArray>{"c1"});
        QTRY_COMPARE(shownTitles(), QStringList{"Other"});
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
    }

    // The delete question says what goes: the file alone, the file and its cloud label, or the file while its cloud
    // label stays with the file of its newest version.
    void theDeleteQuestionSaysWhatGoes_data()
    {
        QTest::addColumn<QString>("title");
        // Holds a translation key, which trKey() turns into the text on screen.
        QTest::addColumn<QString>("question");
        QTest::newRow("a local file") << "Plain" << "home_recent_delete_confirm";
        QTest::newRow("a file and its cloud label") << "Kept" << "home_recent_delete_confirm_with_cloud";
        // Kept.qbl carries version 3 of c2 and Kept (1).qbl version 2. Deleting the older file
        // must leave the cloud label, as the newer file still belongs to it.
        QTest::newRow("an older version of a cloud label") << "Kept (1)" << "home_recent_delete_confirm_cloud_kept";
    }

    void theDeleteQuestionSaysWhatGoes()
    {
        QFETCH(QString, title);
        QFETCH(QString, question);
        _world.write("Plain.qbl", "{}");
        _world.write("Kept.qbl", R"({"_cloudId":"c2","_cloudVersion":3})");
        _world.write("Kept (1).qbl", R"({"_cloudId":"c2","_cloudVersion":2})");
        show();
        openMenu(title);
        QVERIFY(chooseMenuEntry(_window.get(), "Delete"));
        QTRY_COMPARE(askedQuestion(*_window), trKey(question));
        // Cancelled, so all three files are still there for the last check.
        QVERIFY(answerDialog(*_window, "labelFilesConfirmCancel"));
        QCOMPARE(_world.folderFiles().size(), 3);
    }

    void anOpenFileIsNeitherDeletedNorRenamed_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("delete") << "Delete";
        QTest::newRow("rename") << "Rename";
    }

    void anOpenFileIsNeitherDeletedNorRenamed()
    {
        QFETCH(QString, entry);
        const QString path = _world.write("Busy.qbl", "{}");
        // Puts the file's path into a tab; the refusal goes by this path.
        homePageViewModelProvider().read()->addPage(Json::object(), "Busy", path);
        show();
        openMenu("Busy");
        QVERIFY(chooseMenuEntry(_window.get(), entry));
        // Rename asks for the title first and refuses after the dialog.
        if (entry == QLatin1String("Rename")) {
            QTRY_VERIFY(_window->findChild<RecentFileRenameDialog *>());
            auto *dialog = _window->findChild<RecentFileRenameDialog *>();
            // The title has to differ from "Busy", since the same title does nothing and would
            // bring no refusal.
            dialog->field()->setText("Quiet");
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        }
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("The file is open in a tab: close it first"));
        // The refusal takes the place of the question; the user is not asked to confirm something
        // that cannot happen.
        QVERIFY(!_window->findChild<QWidget *>("labelFilesConfirmDialog"));
        QCOMPARE(_world.folderFiles(), QStringList{"Busy.qbl"});
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        // An empty toast stands for a rename that ends without a message and leaves both files as
        // they were.
        QTest::newRow("the same title does nothing") << "Plain"
                                                     << "";
        QTest::newRow("spaces do nothing") << "   "
                                           << "";
        QTest::newRow("a new title") << "  Shelf A  "
                                     << "Renamed";
        // This row and the next three hold titles that cannot serve as plain file names as typed.
        // The rename still succeeds, and the test checks that the file stays in the label folder,
        // not which name it gets.
        QTest::newRow("parent folder") << "../x"
                                       << "Renamed";
        QTest::newRow("sub-folder") << "a/b"
                                    << "Renamed";
        QTest::newRow("drive path") << "C:\\x"
                                    << "Renamed";
        QTest::newRow("device name") << "con"
                                     << "Renamed";
        // Other.qbl exists already and must not be overwritten, so the rename fails and both files
        // stay.
        QTest::newRow("another file's title") << "Other"
                                              << "Rename failed";
    }

    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        _world.write("Plain.qbl", R"({"width":20})");
        _world.write("Other.qbl", R"({"width":30})");
        // Listed before the rename, so that a file which "../x" put into the parent folder would
        // show as a difference afterwards.
        const QStringList outside = QDir(_world.folder() + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        show();
        rename("Plain", typed);
        QTRY_COMPARE(shownToast(_window.get()), toast);
        // Every file stays in the label folder, none is replaced, nothing lands beside it.
        const QStringList files = _world.folderFiles();
        QCOMPARE(files.size(), 2);
        QVERIFY(files.contains("Other.qbl"));
        QCOMPARE(QDir(_world.folder() + "/..").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
        // A sub-folder here would mean that "a/b" was taken as a path.
        QCOMPARE(QDir(_world.folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
        // The other branch serves both the rows that do nothing and the one that fails: in each
        // the old file must still be there.
        if (toast == QLatin1String("Renamed")) {
            QVERIFY(!files.contains("Plain.qbl"));
            // The toast can come before the list has been read again, so the tiles are polled.
            QTRY_VERIFY(shownTitles().size() == 2 && !shownTitles().contains("Plain"));
        } else {
            QVERIFY(files.contains("Plain.qbl"));
        }
        if (typed.trimmed() == QLatin1String("Shelf A"))
            QVERIFY(files.contains("Shelf A.qbl"));
    }

    void renamingACloudOnlyEntryFails()
    {
        // The entry exists in the cloud alone: no file is written in this test, so there is
        // nothing on disk to rename.
        _world.cloudRows = R"([{"id":"c5","title":"Far","updatedAt":"2020-01-01T00:00:00"}])";
        _world.payload = R"({"width":30})";
        show();
        QCOMPARE(shownTitles(), QStringList{"Far"});
        rename("Far", "Near");
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Rename failed"));
    }

    void clearWithASearchDeletesEveryListedFile()
    {
        _world.write("A.qbl", "{}");
        _world.write("B.qbl", R"({"_cloudId":"c2"})");
        _world.write("C.qbl", "{}");
        show();
        QTest::keyClicks(_view->topBar()->searchEdit(), "A");
        // The search hides B and C, yet the clear below must take them too: it works on the listed
        // files, not on the visible tiles.
        QCOMPARE(shownTitles(), QStringList{"A"});
        QTest::mouseClick(_view->topBar()->clearIcon(), Qt::LeftButton);
        QTRY_VERIFY(_window->findChild<QWidget *>("labelFilesConfirmDialog"));
        QTest::mouseClick(_window->findChild<QPushButton *>("labelFilesConfirmOk"), Qt::LeftButton);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Deleted"));
        QCOMPARE(_world.folderFiles(), QStringList{});
        // Of the three files only B carries a cloud id, so the service gets one delete.
        QCOMPARE(_world.deletedCloudIds(), QList<QByteArray>{"c2"});
        // The list counts as final only when it is empty and no reading is under way.
        QTRY_VERIFY(_view->files().isEmpty() && !_view->isLoading());
    }

    void clearReportsAPartialFailure()
    {
        _world.write("A.qbl", R"({"_cloudId":"c1"})");
        _world.write("B.qbl", R"({"_cloudId":"c2"})");
        _world.write("C.qbl", "{}");
        // The service refuses c2 alone. A and C go through, so the toast counts one failure out of
        // three files.
        _world.failingDeletes = {"c2"};
        show();
        const int counter = cloudFilesRefreshProvider().value();
        QTest::mouseClick(_view->topBar()->clearIcon(), Qt::LeftButton);
        QTRY_VERIFY(_window->findChild<QWidget *>("labelFilesConfirmDialog"));
        QTest::mouseClick(_window->findChild<QPushButton *>("labelFilesConfirmOk"), Qt::LeftButton);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("1 could not be deleted"));
        // Raised once for the whole run, not once for each file, and raised even though one delete
        // failed.
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        QTRY_VERIFY(!_view->isLoading());
    }

    void print_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("previewed");
        QTest::newRow("a readable file") << QByteArray(R"({"width":40,"height":30})") << true;
        // An array again instead of a label object, so there is nothing to lay out for printing.
        QTest::newRow("an unreadable file") << QByteArray("[1]") << false;
    }

    void print()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, previewed);
        _world.write("Job.qbl", content);
        show();
        openMenu("Job");
        QVERIFY(chooseMenuEntry(_window.get(), "Print now"));
        if (previewed) {
            // The entry leads to the preview first; the test ends there and closes it.
            QTRY_VERIFY(_window->findChild<LabelPrintPreviewDialog *>());
            _window->findChild<LabelPrintPreviewDialog *>()->close();
        } else {
            // An unreadable file gets a toast instead of the preview.
            QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Printing failed"));
        }
    }
};

QEMBRA_TEST_MAIN(TestRecentFilesContent)
#include "test_recent_files_content.moc"
