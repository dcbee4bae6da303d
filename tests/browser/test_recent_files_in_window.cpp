/*
 * Walks through the recent files in a real main window, from the home tab's view to tabs, menus,
 * dialogs and login. Each test writes its files and cloud rows into _world before it creates the
 * window, because the first reading starts with the window. view() finds the list inside the home
 * page, and the tests go through it anew at each step, since tiles are replaced when the list or
 * its layout changes. One long test follows a user's session step by step and depends on that
 * order; the other follows a logout and a login.
 */
#include "helper_browser.h"

#include "app/qb_desktop_home_page.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_chrome.h"
#include "browser/label_files_top_bar.h"
#include "browser/recent_file_rename_dialog.h"
#include "browser/recent_files_content.h"
#include "home/customer_service_h5_dialog.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "model/home_provider.h"
#include "services/cloud_auth_storage.h"
#include "support/login_by_email.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

// The recent files as a user meets them: the home tab of a real main window, real clicks and keys.
class TestRecentFilesInWindow : public QObject {
    Q_OBJECT
private:
    RecentFilesWorld _world;
    std::unique_ptr<QBDesktopHomePage> _window;

    // The home tab is the first page of the stack, and the recent files are only one content it
    // can show. The result is null when another content is there, so a test checks it before the
    // first use.
    RecentFilesContent *view() const
    {
        auto *home = qobject_cast<QBHomePage *>(_window->pageStack()->widget(0));
        return home ? qobject_cast<RecentFilesContent *>(home->content()) : nullptr;
    }

    // Sorted, so that the comparisons do not depend on the order in which the view lists its
    // entries.
    QStringList titles() const
    {
        QStringList shown;
        for (LabelFileTile *tile : view()->tiles())
            shown.append(tile->title());
        shown.sort();
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        // Set once, before any window exists, so that the help dialog finds it whenever it is
        // opened.
        qputenv("QEMBRA_CUSTOMER_SERVICE_URL", "https://help.example");
    }

    void init() { _world.reset(); }
    // Each test creates its own window after filling _world, so init() makes none.
    void cleanup() { _window.reset(); }

    void browseOpenRenameAndAskForHelp()
    {
        _world.write("Alpha.qbl", R"({"width":40,"height":30,"bgColor":"FFF3C4","shape":1,"elements":[)"
                                  R"({"type":"text","x":60,"y":60,"width":480,"height":120,"content":"Alpha",)"
                                  R"("fontSize":72},{"type":"shape","shapeType":"ellipse","fillMode":"fill",)"
                                  R"("x":200,"y":220,"width":200,"height":160}]})");
        _world.write("Beta.qbl", R"({"width":50,"height":80,"elements":[{"type":"barcode","x":60,"y":300,)"
                                 R"("width":600,"height":300,"content":"123456789012"}]})");
        // An array instead of a label object: it is listed, but gets no thumbnail.
        _world.write("Broken.qbl", "[1]");
        _window = showFreshMainWindow();
        QVERIFY(_window);
        QVERIFY(view());
        QTRY_VERIFY(!view()->isLoading());
        QCOMPARE(titles(), (QStringList{"Alpha", "Beta", "Broken"}));
        // The class of the tiles tells the layout: grid cards at the start, list rows after the
        // list icon is clicked.
        QVERIFY(qobject_cast<LabelFileGridCard *>(view()->tiles().first()));
        QVERIFY(!tileTitled(view(), "Broken")->thumbnail());
        screenshot(*_window, "recent_grid");

        QTest::mouseClick(view()->topBar()->listIcon(), Qt::LeftButton);
        QVERIFY(qobject_cast<LabelFileListRow *>(view()->tiles().first()));
        screenshot(*_window, "recent_list");
        QTest::mouseClick(view()->topBar()->gridIcon(), Qt::LeftButton);

        // A search by size.
        QTest::keyClicks(view()->topBar()->searchEdit(), "50x80");
        QCOMPARE(titles(), QStringList{"Beta"});
        // The filter must go before the next step, which needs the tile of Alpha again.
        view()->topBar()->searchEdit()->clear();

        // A tap opens the file as a tab once a worker has read it.
        QTest::mouseClick(tileTitled(view(), "Alpha"), Qt::LeftButton, {}, QPoint(40, 40));
        // The home tab and the new one make two.
        QTRY_COMPARE(tabCount(), 2);
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->title, QStringLiteral("Alpha"));
        // Opening the file moved the selection to its tab; the clicks below need the home tab in
        // front again.
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);

        // Rename through the file menu and the dialog.
        QTest::mouseClick(tileTitled(view(), "Beta")->moreButton(), Qt::LeftButton);
        QVERIFY(chooseMenuEntry(_window.get(), "Rename"));
        QTRY_VERIFY(_window->findChild<RecentFileRenameDialog *>());
        auto *dialog = _window->findChild<RecentFileRenameDialog *>();
        finishFades(*_window);
        screenshot(*_window, "rename_dialog_in_window");
        QLineEdit *field = dialog->field();
        // Typing replaces the selection, so the new name is "Gamma" and not an addition to "Beta".
        field->selectAll();
        QTest::keyClicks(field, "Gamma");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Renamed"));
        // The toast and the new list need not come together, so each is awaited.
        QTRY_COMPARE(titles(), (QStringList{"Alpha", "Broken", "Gamma"}));
        QVERIFY(_world.folderFiles().contains("Gamma.qbl"));

        // A save elsewhere raises the recent-files counter: the list is read again.
        _world.write("Delta.qbl", "{}");
        recentFilesRefreshProvider().trigger();
        QTRY_COMPARE(titles(), (QStringList{"Alpha", "Broken", "Delta", "Gamma"}));

        // The help button opens the customer-service dialog; without an embedded browser it offers the browser.
        QTest::mouseClick(view()->helpButton(), Qt::LeftButton);
        QTRY_VERIFY(_window->findChild<CustomerServiceDialog *>());
        finishFades(*_window);
        QVERIFY(_window->findChild<CustomerServiceDialog *>()->webHost()->error());
        screenshot(*_window, "customer_service_error");
    }

    // Recent follows the login: a logout takes the cloud labels away at once, a login brings them back.
    void theCloudLabelsFollowTheLogin()
    {
        _world.write("Local.qbl", R"({"width":40,"height":30})");
        // These rows stay in _world through logout and login. The entry "Shelf" therefore comes
        // and goes with the login alone.
        _world.cloudRows = R"([{"id":"c1","title":"Shelf","version":1,"updatedAt":"2030-01-02T10:00:00"}])";
        _world.payload = R"({"width":50,"height":30})";
        _window = showFreshMainWindow();
        QVERIFY(_window);
        QTRY_VERIFY(view() && !view()->isLoading());
        // "Shelf" is listed from the start, so the fresh window begins logged in.
        QCOMPARE(titles(), (QStringList{"Local", "Shelf"}));

        auto *sidebar = _window->findChild<HomeRightSidebar *>();
        QTRY_VERIFY(sidebar->userCard()->nameRow()->isVisible());
        // While logged in, the name row opens the account menu.
        QTest::mouseClick(sidebar->userCard()->nameRow(), Qt::LeftButton, {}, QPoint(10, 8));
        QVERIFY(chooseMenuEntry(_window.get(), "Log out"));
        // Waits for the stored login to go first, and then for the list to follow it; the local
        // file stays.
        QTRY_VERIFY(!CloudAuthStorage::isLoggedIn());
        QTRY_COMPARE(titles(), QStringList{"Local"});

        // While logged out, a click on the card itself starts the login that logInByEmailCode()
        // completes.
        QTest::mouseClick(sidebar->userCard(), Qt::LeftButton, {}, QPoint(100, 30));
        QVERIFY(logInByEmailCode(*_window));
        QTRY_COMPARE(titles(), (QStringList{"Local", "Shelf"}));
        QVERIFY(CloudAuthStorage::isLoggedIn());
    }
};

QEMBRA_TEST_MAIN(TestRecentFilesInWindow)
#include "test_recent_files_in_window.moc"
