/*
 * Adds print queues to the test CUPS daemon, then checks that the printer dropdowns of two screens
 * let a user reach, choose and print to the last one. One window with one label tab is made at the
 * start and shared by all the tests; each preview opened over it is closed again by cleanup. The
 * tests expect the printers in name order, with the highest numbered queue at the end. The queues
 * live in the daemon and outlast the process, so they are removed at the end.
 */
#include "support/main_window.h"
#include "support/scrolling.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/tool_run.h"
#include "support/window_keys.h"

#include "app/qb_desktop_home_page.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "home/home_page.h"
#include "image_print/image_print_home_content.h"
#include "model/home_provider.h"
#include "print/label_print_preview_dialog.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QtTest>

namespace {

// Queues added beside those of scripts/test-services.sh, to 30 in all; their names sort after the others.
constexpr int addedQueues = 24;

// The number is padded to two digits, QembraTray01 to QembraTray24, so that sorting by name is
// sorting by number. Unpadded, 9 would come after 24 and lastQueue would not be last.
QString addedQueue(int number)
{
    return QStringLiteral("QembraTray%1").arg(number, 2, 10, QLatin1Char('0'));
}

const QString lastQueue = addedQueue(addedQueues);

// The open list of a dropdown, once it opened.
PopupList *openList(FadeDropdown *dropdown)
{
    // The list is looked for right after the click, without waiting; callers must check for the
    // null given when nothing opened.
    QTest::mouseClick(dropdown, Qt::LeftButton);
    return dropdown->openList() ? dropdown->openList()->findChild<PopupList *>() : nullptr;
}

// The widget's rectangle in its window's coordinates, so that it can be compared with the rect of
// the dialog or main window that holds it.
QRect inWindow(const QWidget &widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

} // namespace

// With 30 print queues on the private CUPS daemon, the printer lists of the print preview and of the image print
// screen open inside their window and reach every queue: by the wheel and by the keys. A label printed to the
// last queue arrives there. Skipped when the daemon is not running (scripts/test-services.sh start).
class TestLongPrinterList : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;
    QString _tabId;

    // The print preview of the tab's label, opened with Ctrl+P, its printers listed.
    LabelPrintPreviewDialog *openPreview()
    {
        QTest::keyClick(_window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        LabelPrintPreviewDialog *dialog = nullptr;
        // The lambda sets dialog on each poll, and its checks stop at the first that fails, so a
        // dialog not there yet is never used. After 30 s without a printer list the result is null
        // even if the dialog is open; cleanup still finds and closes it.
        const bool listed = QTest::qWaitFor([&] {
            return (dialog = _window->findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible()
                   && !dialog->printersLoading();
        }, 30'000);
        return listed ? dialog : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any lpadmin call, so that no queue is added when the test daemon is not in
        // use. A skip here skips all the tests.
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        for (int number = 1; number <= addedQueues; ++number) {
            // The -E after -p enables the queue and lets it accept jobs, without which the
            // printing test could not finish. All the queues are there before the window is made.
            QCOMPARE(runTool("lpadmin", {"-p", addedQueue(number), "-E", "-v", "cups-pdf:/", "-P",
                                         "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"})
                         .exitCode,
                     0);
        }
        loadEnglishTranslations();
        _window = showFreshMainWindow();
        QVERIFY(_window);
        const QString title = QStringLiteral("long-list-%1").arg(QCoreApplication::applicationPid());
        _tabId = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,
            "elements":[{"id":"e1","type":"text","content":"Tray","x":0.0,"y":0.0,"width":80.0,"height":24.0}]})"),
            title);
        // Ctrl+P prints the tab on show, so the new page must be visible before a test sends it.
        QTRY_VERIFY(_window->pageOf(_tabId) && _window->pageOf(_tabId)->isVisible());
    }

    void cleanupTestCase()
    {
        _window.reset();
        // Checked again because this also runs after a skipped start, when there are no queues to
        // remove.
        if (!useTestCups())
            return;
        for (int number = 1; number <= addedQueues; ++number)
            runTool("lpadmin", {"-x", addedQueue(number)});
    }

    void cleanup()
    {
        // The window is null if the start was skipped or failed. The wait matters: openPreview
        // searches by type and could otherwise pick up the old dialog while it is closing.
        if (auto *dialog = _window ? _window->findChild<LabelPrintPreviewDialog *>() : nullptr) {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY(!_window->findChild<LabelPrintPreviewDialog *>());
        }
    }

    void thePreviewReachesTheLastPrinter_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"wheel", "End", "Down", "Page Down", "letters"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void thePreviewReachesTheLastPrinter()
    {
        QFETCH(QString, way);
        LabelPrintPreviewDialog *dialog = openPreview();
        QVERIFY(dialog);
        QVERIFY(dialog->printers().size() >= 30);
        QCOMPARE(dialog->printers().last().name, lastQueue);
        PopupList *list = openList(dialog->printerDropdown());
        QVERIFY(list);
        // Inside the dialog, whose window it shares; too short for 30 rows, so it scrolls.
        QVERIFY(dialog->rect().adjusted(8, 8, -8, -8).contains(inWindow(*list)));
        QCOMPARE(list->rows().size(), dialog->printers().size());
        QScrollArea &scroll = *list->scrollArea();
        PopupRow *last = list->rows().last();
        QCOMPARE(last->text(), lastQueue);
        // If the last row showed from the start, the wheel and the keys would prove nothing.
        QVERIFY(!shownIn(scroll, *last));
        QWindow *window = dialog->windowHandle();
        if (way == "wheel") {
            // The cap of 40 turns makes a list that does not scroll fail at the check below
            // instead of looping for ever. The wheel only scrolls, so the row is then chosen by a
            // click.
            for (int turn = 0; turn < 40 && !shownIn(scroll, *last); ++turn)
                turnWheel(scroll.viewport());
            QVERIFY(shownIn(scroll, *last));
            QTest::mouseClick(last, Qt::LeftButton);
        } else {
            if (way == "letters") {
                // The added queues share all but their last two digits, so the list has to gather
                // the whole typed name to land on the right row.
                typeAtWindow(window, lastQueue);
            } else {
                const Qt::Key key = way == "End"    ? Qt::Key_End
                                    : way == "Down" ? Qt::Key_Down
                                                    : Qt::Key_PageDown;
                // End should need one press and Down about one for each row; 40 leaves some room
                // above the 30 queues.
                for (int press = 0; press < 40 && list->currentRow() != list->rows().size() - 1; ++press)
                    QTest::keyClick(window, key);
            }
            QCOMPARE(list->currentRow(), list->rows().size() - 1);
            QVERIFY(shownIn(scroll, *last));
            QTest::keyClick(window, Qt::Key_Return);
        }
        // The choice must show in three places: the list closes, the dialog holds the printer, and
        // the dropdown displays its name.
        QTRY_VERIFY(!dialog->printerDropdown()->isOpen());
        QVERIFY(dialog->selectedPrinter());
        QCOMPARE(dialog->selectedPrinter()->name, lastQueue);
        QCOMPARE(dialog->printerDropdown()->displayLabel(), lastQueue);
    }

    void aJobToTheLastPrinterArrivesThere()
    {
        LabelPrintPreviewDialog *dialog = openPreview();
        QVERIFY(dialog);
        QVERIFY(openList(dialog->printerDropdown()));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_End);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(dialog->selectedPrinter()->name, lastQueue);
        // The queue is the test's own: every job it completed counts.
        const int jobsBefore = completedJobs(lastQueue, {});
        // The jobs are counted before this click, since the daemon may finish the new one at any
        // time after it. The dialog has to close first, then the count must grow by one; each wait
        // allows 60 s.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LabelPrintPreviewDialog *>(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(completedJobs(lastQueue, {}), jobsBefore + 1, 60000);
    }

    // Leaves the home page selected, so it stands after the tests that need the label tab for
    // Ctrl+P.
    void theImagePrintScreenReachesTheLastPrinter()
    {
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        auto *home = _window->findChild<QBHomePage *>();
        QVERIFY(home);
        QTRY_VERIFY(home->isVisible());
        QTest::mouseClick(home->menuEntry(7), Qt::LeftButton);
        // The content is read straight after the click, and the cast gives null if the entry
        // brought up any other screen.
        auto *screen = qobject_cast<ImagePrintHomeContent *>(home->content());
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loadingPrinters(), 30000);
        PopupList *list = openList(screen->printerDropdown());
        QVERIFY(list);
        QVERIFY(_window->rect().adjusted(8, 8, -8, -8).contains(inWindow(*list)));
        QCOMPARE(list->rows().size(), screen->printers().size());
        // This list opens inside the main window, so the keys go there and not to a dialog.
        QTest::keyClick(_window->windowHandle(), Qt::Key_End);
        QVERIFY(shownIn(*list->scrollArea(), *list->rows().last()));
        QTest::keyClick(_window->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(screen->selectedPrinter()->name, lastQueue);
    }
};

QEMBRA_TEST_MAIN(TestLongPrinterList)
#include "test_long_printer_list.moc"
