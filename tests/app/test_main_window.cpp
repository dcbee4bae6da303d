/*
 * Drives the main window with label files and checks what a user would notice: which tabs exist,
 * which one is selected, what the toast says and what the canvas draws. A test typically writes
 * files to a temporary folder, passes them to a window and then reads the result from the tab
 * list, the page stack or the toast. The tab list, the pending paths and the loaded language are
 * shared by the whole program, so they outlive a window. Tabs are therefore reset before each
 * test, and a test that loads Chinese loads English again before its last checks.
 */
#include "support/code_reading.h"
#include "support/main_window.h"

#include "app/launch_args.h"
#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "support/hostile_label_files.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

class TestMainWindow : public QObject {
    Q_OBJECT
private:
    // Shared by the tests of this class and kept until the test object goes, so files from earlier
    // tests are still there. A test that needs the same file name in several forms makes its own
    // folder instead.
    QTemporaryDir _folder;

    // Returns a copy, so a later change of the selection does not alter a value already taken. It
    // dereferences the selected page, so a tab must be selected.
    static PageItemModel selectedTab() { return *homePageViewModelProvider().read()->getSelectPage(); }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    // Qt Test calls this before each test function and again before each data row, so tab counts
    // start from the home tab alone.
    void init() { resetTabs(); }

    void opensPendingFilesAfterTheFirstFrame()
    {
        const QString good =
            writeLabelFile(_folder.path(), "Shelf.qbl", R"({"width":50.0,"height":20.0,"elements":[]})");
        const QString missing = _folder.filePath("missing.qbl");
        // The paths must be in place before the window is shown, because the files are opened once
        // it is up.
        pendingQblPaths() = {good, missing};
        QBDesktopHomePage window;
        // The spy is connected before show(), so the signal cannot be missed.
        QSignalSpy opened(&window, &QBDesktopHomePage::filesOpened);
        // Only the home tab is there: constructing the window has not opened the pending files.
        QCOMPARE(tabCount(), 1);
        window.show();
        // wait() runs the event loop until the signal comes, or fails after Qt's default time
        // limit.
        QVERIFY(opened.wait());
        QVERIFY(pendingQblPaths().isEmpty());
        // Home and Shelf make two; the missing file adds no tab.
        QCOMPARE(tabCount(), 2);
        QCOMPARE(selectedTab().title, QStringLiteral("Shelf"));
        QCOMPARE(selectedTab().filePath, std::optional<QString>(good));
        QCOMPARE((*selectedTab().data)["width"], Json(50.0));
        // The missing file is named in a toast; nothing else changes.
        QCOMPARE(shownToast(&window), QStringLiteral("Cannot open “missing.qbl”: the file does not exist"));
        auto *page = qobject_cast<QBLabelPage *>(window.pageStack()->currentWidget());
        QVERIFY(page);
        QCOMPARE(page->pageId(), selectedTab().id);
    }

    // Three files that cannot be opened, under long names, make one long toast: read whole in either language.
    void aLongToastIsReadWhole_data()
    {
        // The row name is also the language code, and %1 in the file name is filled with 1, 2 and
        // 3 to give three different paths. No such file is written, so opening each of them fails.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en"
                            << "Shelf labels for the spring sale in the north hall, number %1.qbl";
        QTest::newRow("zh") << "zh"
                            << "春季促销北区货架价格标签第%1号（含条码与二维码）.qbl";
    }

    void aLongToastIsReadWhole()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        // The toast stays until it has been looked at.
        FakeTimerScheduler timers;
        // Declared after the scheduler it refers to, so it is destroyed first and never outlasts
        // it.
        ScopedProgramTimers installed(timers);
        QVERIFY(openLabelFiles(
            *window, {_folder.filePath(name.arg(1)), _folder.filePath(name.arg(2)), _folder.filePath(name.arg(3))}));
        QTRY_VERIFY(!shownToast(window.get()).isEmpty());
        // The finding is kept in a variable and checked only after English is back: a failed check
        // returns from the function at once, which would leave the next tests in Chinese.
        const QString problem = unreadableToast(*window);
        loadEnglishTranslations();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Three names of this length need at least a line each, so fewer lines would mean that
        // text is lost.
        QVERIFY(window->findChild<Toast *>()->lineTexts().size() >= 3);
        screenshot(*window, QStringLiteral("long_toast_") + language);
    }

    // Qt's own dialogs follow the interface language: the open dialog of the home tab, under Chinese.
    void underChineseTheOpenDialogReadsChinese()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("zh"));
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        auto *home = window->findChild<QBHomePage *>();
        QVERIFY(home);
        QStringList texts;
        // The dialog runs its own loop: it is read and closed from a timer of that loop.
        QTimer poll;
        // The lambda holds references to the locals poll and texts, which is sound because both
        // live until the test function returns.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Early ticks can come before the dialog is up; returning leaves the timer running to
            // look again 20 ms later.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopping the timer keeps the texts from being collected twice, and is also the sign
            // that the check after the click waits for.
            poll.stop();
            for (const QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
                texts << button->text();
            // These are the object names that Qt's own file dialog gives its labels. A native
            // system dialog has no such child widgets to read.
            for (const char *label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                texts << dialog->findChild<QLabel *>(QLatin1String(label))->text();
            // Ends the dialog's loop, so that the mouse click that opened it can return.
            dialog->reject();
        });
        // The timer has to run before the click, which does not return while the dialog is open.
        poll.start(20);
        QTest::mouseClick(home->openButton(), Qt::LeftButton);
        QTRY_VERIFY(!poll.isActive());
        loadEnglishTranslations();
        // Two buttons and three labels. The count also keeps the loop below from passing on an
        // empty list.
        QCOMPARE(texts.size(), 5);
        for (const QString &text : texts) {
            // One character from the CJK Unified Ideographs block is enough, so a text that also
            // holds a Latin shortcut letter still counts as Chinese.
            const bool chinese = std::any_of(text.begin(), text.end(),
                                             [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
            QVERIFY2(chinese, qPrintable(text));
        }
    }

    // Turned elements on the canvas are drawn from pictures kept turned; what the window shows must still
    // read as the code it holds, frame after frame.
    void turnedCodesOnTheCanvasRead()
    {
        const QString path = writeLabelFile(_folder.path(), "Turned.qbl", R"({"width":60.0,"height":40.0,"elements":[
            {"id":"qr","type":"qrcode","qrCodeType":"qr_code","content":"TURNED-42","textPosition":"none",
             "x":250.0,"y":120.0,"width":300.0,"height":300.0,"rotation":30.0}]})");
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        QVERIFY(openLabelFiles(*window, {path}));
        auto *page = qobject_cast<QBLabelPage *>(window->pageStack()->currentWidget());
        QVERIFY(page);
        // The page gets its size from the layout, which may come a little later, so the test waits
        // for a wide canvas before it takes a picture.
        QTRY_VERIFY(page->canvas().width() > 600);
        // The second grab can draw from a picture kept by the first, so both the fresh and the
        // kept drawing are read.
        for (int frame = 0; frame < 2; ++frame)
            QCOMPARE(readSymbol(page->canvas().grab().toImage()).text, QStringLiteral("TURNED-42"));
    }

    void samePathOpensOneTab()
    {
        const QString path = writeLabelFile(_folder.path(), "Twice.qbl", R"({"width":40.0,"height":30.0})");
        // A different string for the same file: comparing the paths as plain text would open a
        // second tab.
        const QString otherSpelling = _folder.path() + "/./Twice.qbl";
        QBDesktopHomePage window;
        QVERIFY(openLabelFiles(window, {path, otherSpelling}));
        QCOMPARE(tabCount(), 2);
        // Going back to the home tab first makes the last check meaningful: opening the file again
        // must select its existing tab.
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        QVERIFY(openLabelFiles(window, {path}));
        QCOMPARE(tabCount(), 2);
        QCOMPARE(selectedTab().title, QStringLiteral("Twice"));
    }

    void unreadableFilesAreNamedInOneToast_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not json") << QByteArray("# Read me\nlabel, but not JSON")
                                  << "it is not a label file (its content is not JSON)";
        QTest::newRow("array") << QByteArray("[1,2]") << "its content is not a label";
        QTest::newRow("cloud id not text")
            << QByteArray(R"({"width":40.0,"_cloudId":5})") << "its content is not a label";
        // The bytes FF and FE occur nowhere in valid UTF-8. The literal is not a raw string, since
        // the escapes would otherwise stay as plain text.
        QTest::newRow("bad utf-8") << QByteArray("{\"name\":\"\xff\xfe\"}")
                                   << "it is not a label file (its content is not JSON)";
        // The test compares the row names "a folder", "a pipe" and "unreadable" to decide what to
        // create, so renaming one here alone would turn it into an ordinary file.
        QTest::newRow("a folder") << QByteArray() << "it is a folder";
        QTest::newRow("a pipe") << QByteArray() << "it is not an ordinary file";
        QTest::newRow("unreadable") << QByteArray(R"({"width":40.0})") << "the file cannot be read";
    }

    // Handed over or named on the command line, a file that is no readable label is named in a toast with what
    // is wrong; the other files open as before.
    void unreadableFilesAreNamedInOneToast()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // A folder of its own for each row, because bad.qbl is a directory in one, a pipe in
        // another and a file in the rest.
        QTemporaryDir folder;
        const QString bad = folder.filePath("bad.qbl");
        if (QByteArray(QTest::currentDataTag()) == "a folder") {
            QVERIFY(QDir().mkpath(bad));
        } else if (QByteArray(QTest::currentDataTag()) == "a pipe") {
            // Opening a pipe for reading normally blocks until someone writes to it, so a window
            // that simply opened this path would hang here.
            QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
        } else {
            writeLabelFile(folder.path(), "bad.qbl", content);
            if (QByteArray(QTest::currentDataTag()) == "unreadable") {
                QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
                // The superuser can read a file whatever its permission bits say. The row would
                // then test nothing, so it is skipped.
                QFile probe(bad);
                if (probe.open(QIODevice::ReadOnly))
                    QSKIP("this user reads every file");
            }
        }
        const QString good = writeLabelFile(folder.path(), "good.qbl", R"({"width":40.0})");
        QBDesktopHomePage window;
        // The bad file comes first, which shows that a failure does not stop the files after it.
        QVERIFY(openLabelFiles(window, {bad, good}));
        QCOMPARE(tabCount(), 2);
        QCOMPARE(selectedTab().title, QStringLiteral("good"));
        QCOMPARE(shownToast(&window), QStringLiteral("Cannot open “bad.qbl”: ") + reason);
    }

    // A label side below the smallest label or past the largest opens at that bound, and the window says so once.
    void aSideOutsideTheRangeOpensAtItsBound_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSizeF>("opensMm");
        QTest::addColumn<QString>("told");
        // Only the side out of range changes: 5 mm is raised to 10 while the width stays 40. In
        // the next row 2000 mm is lowered to 999 while the height stays 30.
        QTest::newRow("5 mm high") << QByteArray(R"({"width":40.0,"height":5.0})") << QSizeF(40, 10)
                                   << QStringLiteral("“side.qbl” holds a label of height 5 mm; a label is 10 to 999 mm a "
                                                     "side, so it opens at 40 × 10 mm.");
        QTest::newRow("2000 mm wide") << QByteArray(R"({"width":2000.0,"height":30.0})") << QSizeF(999, 30)
                                      << QStringLiteral("“side.qbl” holds a label of width 2000 mm; a label is 10 to "
                                                        "999 mm a side, so it opens at 999 × 30 mm.");
    }

    void aSideOutsideTheRangeOpensAtItsBound()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSizeF, opensMm);
        QFETCH(QString, told);
        QTemporaryDir folder;
        const QString path = writeLabelFile(folder.path(), "side.qbl", content);
        QBDesktopHomePage window;
        QVERIFY(openLabelFiles(window, {path}));
        QCOMPARE(tabCount(), 2);
        // The label held by the tab already carries the bound, not the number from the file.
        QCOMPARE((*selectedTab().data)["width"], Json(opensMm.width()));
        QCOMPARE((*selectedTab().data)["height"], Json(opensMm.height()));
        QCOMPARE(shownToast(&window), told);
    }

    void craftedFilesLeaveTheWindowAnswering_data() { addHostileLabelFileRows(); }

    void craftedFilesLeaveTheWindowAnswering()
    {
        // The row is an index into hostileLabelFiles(), so the rows must be added in the order of
        // that list.
        QFETCH(int, row);
        const HostileLabelFile file = hostileLabelFiles()[row];
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        const QString crafted = makeHostileLabelFile(_folder.path(), file);
        // The console line is announced before the hand-over, since reading the file is what may
        // print it.
        expectHostileConsoleLine(file);
        QVERIFY(handOverLabelFiles(*window, {crafted}));
        QCOMPARE(tabCount(), file.opens ? 2 : 1);
        // A file that does not open is named in a toast, and so is one that opens with a side held to its bound.
        QCOMPARE(shownToast(window.get()).isEmpty(), file.opens && !file.sidesHeld);
        // What opened is drawn; the window then takes the next hand-over.
        QVERIFY(!window->grab().isNull());
        const QString good =
            writeLabelFile(_folder.path(), "After.qbl", R"({"width":40.0,"height":30.0,"elements":[]})");
        QVERIFY(handOverLabelFiles(*window, {good}));
        // One more than before: home, After and, if it opened, the crafted file.
        QCOMPARE(tabCount(), file.opens ? 3 : 2);
        QCOMPARE(selectedTab().title, QStringLiteral("After"));
        QVERIFY(!window->grab().isNull());
    }

    void handedOverFilesOpenAsTabs()
    {
        const QString first = writeLabelFile(_folder.path(), "One.qbl", R"({"width":40.0})");
        const QString second = writeLabelFile(_folder.path(), "Two.qbl", R"({"width":60.0})");
        QBDesktopHomePage window;
        // Arguments as a command line may hold them: the option and the .txt name are passed over,
        // so four arguments give two new tabs besides home.
        QVERIFY(handOverLabelFiles(window, {"--x", first, "readme.txt", second}));
        QCOMPARE(tabCount(), 3);
        // The last file that could be opened ends up selected.
        QCOMPARE(selectedTab().title, QStringLiteral("Two"));
    }

    void pagesLiveAsLongAsTheirTabs()
    {
        HomePageViewModel &tabs = *homePageViewModelProvider().read();
        QBDesktopHomePage window;
        // The tabs are added to the model alone; the window has to follow the list and build the
        // pages itself.
        const QString a = tabs.addPage(decodeLabelJson(R"({"width":40.0})"), "A");
        const QString b = tabs.addPage(decodeLabelJson(R"({"width":40.0})"), "B");
        // A QPointer turns null when its widget is deleted, so it shows the end of a page without
        // touching freed memory.
        QPointer<QWidget> pageA = window.pageOf(a);
        QPointer<QWidget> pageB = window.pageOf(b);
        QVERIFY(pageA && pageB);
        QCOMPARE(window.pageStack()->count(), 3);
        // Adding a tab also selects it, so the page of B, added last, is in front.
        QCOMPARE(window.pageStack()->currentWidget(), pageB.data());

        tabs.selectPage(PageItemModel::homeId);
        QVERIFY(qobject_cast<QBHomePage *>(window.pageStack()->currentWidget()));
        QCOMPARE(window.pageOf(a), pageA.data()); // switching keeps every page
        QCOMPARE(window.pageOf(b), pageB.data());

        // B is selected before it is removed, so the removal has to pick another tab; the checks
        // below expect its neighbour A rather than home.
        tabs.selectPage(b);
        tabs.removePage(b);
        // Waits with events running, so a page deleted later from the event loop passes as well.
        QTRY_VERIFY(!pageB);
        QVERIFY(pageA);
        QCOMPARE(window.pageStack()->currentWidget(), pageA.data());
        QCOMPARE(window.pageStack()->count(), 2);
    }
};

QEMBRA_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
