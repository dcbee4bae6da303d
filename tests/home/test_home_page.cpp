/*
 * Exercises the home page inside the real window: its menu, the view shown for the chosen entry,
 * and the opening of recent files into tabs. Files are written to a temporary folder and opened
 * through the page, after which the tests wait, since reading happens on a worker. The outcome is
 * then read from the shared tab view model or from the toast. Home itself counts as a tab, so a
 * count of 1 means nothing was opened.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "browser/recent_files_content.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "platform/save_shortcut_focus.h"
#include "platform/timer_scheduler.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestHomePage : public HomeWindowTestCase {
    Q_OBJECT
private:
    // Shared by the tests of this class and deleted with it, so each test writes the files it
    // needs under names of its own.
    QTemporaryDir _folder;

    QBHomePage *page() const { return homePageOf(*_window); }
    static const HomePageViewModel &tabs() { return *homePageViewModelProvider().read(); }
    // Returns a copy, so a value held by a test does not follow later changes of the selection.
    static PageItemModel selectedTab() { return *tabs().getSelectPage(); }

private Q_SLOTS:
    void showsTheMenuWithTheFirstEntrySelected()
    {
        QCOMPARE(page()->menuIndex(), 0);
        QCOMPARE(page()->width(), 1280);
        // Entries are addressed by numbers with gaps: 7 and 10 exist, while 2 has no entry and
        // gives null.
        for (int index : {0, 1, 7, 10})
            QVERIFY(page()->menuEntry(index));
        QVERIFY(!page()->menuEntry(2));
        const QImage shot = screenshot(*_window, "home_entry_0");
        // Widget positions are in logical pixels but the screenshot is in device pixels. At a
        // ratio of 2 the window point (190, 4) is read at (380, 8).
        const qreal ratio = _window->devicePixelRatio();
        const QPoint entry0 = page()->menuEntry(0)->mapTo(_window.get(), QPoint(190, 4));
        const QPoint entry1 = page()->menuEntry(1)->mapTo(_window.get(), QPoint(190, 4));
        QVERIFY(closeTo(shot.pixel(entry0 * ratio), QColor(0xFFEFF7FF), 2));
        QVERIFY(closeTo(shot.pixel(entry1 * ratio), Qt::white, 2));
        // The new-label button is filled with the accent blue.
        const QPoint add = page()->newLabelButton()->mapTo(_window.get(), QPoint(8, 21));
        QVERIFY(closeTo(shot.pixel(add * ratio), QColor(0xFF0670E8), 10));
        // The first entry shows the recent files.
        QVERIFY(qobject_cast<RecentFilesContent *>(page()->content()));
    }

    void switchingAwayAndBackShowsAFreshView()
    {
        // The guarded pointer turns null when the view is destroyed, which tells a deleted view
        // from one that is merely hidden.
        const QPointer<QWidget> first = page()->content();
        QTest::mouseClick(page()->menuEntry(1), Qt::LeftButton);
        QCOMPARE(page()->menuIndex(), 1);
        QTest::mouseClick(page()->menuEntry(0), Qt::LeftButton);
        QCOMPARE(page()->menuIndex(), 0);
        QVERIFY(page()->content() != first.data());
        QTRY_VERIFY(!first);
        // The entry survives a visit to a label tab.
        QTest::mouseClick(page()->menuEntry(7), Qt::LeftButton);
        homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0})"), "A");
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        QCOMPARE(page()->menuIndex(), 7);
    }

    // The entry is always opened with version 9, so the expected 4 can only come from the file.
    // Rows with a tabsAfter of 1 are failures and leave the remaining columns unused.
    void openHandlerRoads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("entryCloudId");
        QTest::addColumn<int>("tabsAfter");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cloudId");
        QTest::addColumn<qint64>("cloudVersion");
        // A readable file opens with its own cloud id and version, not the entry's.
        QTest::newRow("readable file") << "Shelf.qbl"
                                       << "entry-id" << 2 << "Shelf"
                                       << "file-id" << qint64(4);
        QTest::newRow("readable file, spaces") << "  Shelf.qbl  "
                                               << "" << 2 << "Shelf"
                                               << "file-id" << qint64(4);
        QTest::newRow("missing, no cloud id") << "missing.qbl"
                                              << "" << 1 << ""
                                              << "" << qint64(0);
        QTest::newRow("missing, blank cloud id") << "missing.qbl"
                                                 << "   " << 1 << ""
                                                 << "" << qint64(0);
        // The file holds valid JSON, but an array where a label is an object, so it is refused
        // after parsing.
        QTest::newRow("not a label") << "broken.qbl"
                                     << "" << 1 << ""
                                     << "" << qint64(0);
    }

    void openHandlerRoads()
    {
        QFETCH(QString, path);
        QFETCH(QString, entryCloudId);
        QFETCH(int, tabsAfter);
        QFETCH(QString, title);
        QFETCH(QString, cloudId);
        QFETCH(qint64, cloudVersion);
        writeLabelFile(_folder.path(), "Shelf.qbl",
                       R"({"width":50.0,"height":20.0,"_cloudId":"file-id","_cloudVersion":4})");
        writeLabelFile(_folder.path(), "broken.qbl", "[1,2]");
        // Puts the spaces around the complete path and not inside it: "  Shelf.qbl  " becomes the
        // folder path plus "Shelf.qbl" with two spaces at either end. The tab has to keep the
        // trimmed path.
        const QString full =
            path.startsWith(' ') ? "  " + _folder.filePath(path.trimmed()) + "  " : _folder.filePath(path);
        // An empty column stands for an entry without a cloud id; the blank one is passed on as it
        // is and must end the same way.
        page()->openRecentEntry(full, entryCloudId.isEmpty() ? std::nullopt : std::optional<QString>(entryCloudId),
                                qint64(9));
        if (tabsAfter == 1) {
            // The file is read on a worker; what is wrong with it is named once the read ends.
            QTRY_VERIFY(!shownToast(_window.get()).isEmpty());
            QCOMPARE(tabCount(), 1);
            return;
        }
        QTRY_COMPARE(tabCount(), tabsAfter);
        QCOMPARE(selectedTab().title, title);
        QCOMPARE(selectedTab().cloudId, std::optional<QString>(cloudId));
        QCOMPARE(selectedTab().cloudVersion, std::optional<qint64>(cloudVersion));
        QCOMPARE(selectedTab().filePath, std::optional<QString>(full.trimmed()));
    }

    void anOpenFileSelectsItsTabAndTheShortcutsGetTheKeyboard()
    {
        // The program's timers run on this fake clock for the length of the test, so a focus
        // change put off by a timer happens only when the clock is advanced.
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        const QString path = writeLabelFile(_folder.path(), "Twice.qbl", R"({"width":40.0,"height":30.0})");
        page()->openRecentEntry(path, {}, {});
        QTRY_COMPARE(tabCount(), 2);
        const QString first = selectedTab().id;
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        // Gives the keyboard to another widget first; otherwise the window might hold it already
        // and the last check would prove nothing.
        page()->newLabelButton()->setFocus();
        page()->openRecentEntry(path, {}, {});
        // The same path opens no second tab: its existing tab is found and selected, and the count
        // stays at 2.
        QTRY_COMPARE(selectedTab().id, first);
        QCOMPARE(tabCount(), 2);
        QWidget *node = saveShortcutFocusNodeProvider().value();
        QCOMPARE(node, static_cast<QWidget *>(_window.get()));
        QVERIFY(!node->hasFocus());
        // Advancing by 0 runs what is already due. The focus is therefore requested with no delay,
        // yet not within the call that opened the file.
        timers.advance(0);
        QVERIFY(node->hasFocus());
    }
};

QEMBRA_TEST_MAIN(TestHomePage)
#include "test_home_page.moc"
