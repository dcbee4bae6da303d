#include "support/drop_urls.h"
#include "support/held_cups.h"
#include "support/main_window.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "editor/qb_label_page.h"
#include "forms/busy_spinner.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "image_print/image_print_home_content.h"
#include "image_print/image_print_number_box.h"
#include "model/home_provider.h"
#include "platform/translations.h"
#include "print/label_print_preview_dialog.h"
#include "print/qb_printer_list_hint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The print system is slow: the private CUPS daemon gets no request until the test lets them through. Every
// screen that lists printers or sends a job shows its spinner meanwhile and takes the user's input; the printers
// appear, and the job prints whole, once the daemon answers. Skipped when the private daemon is not running (scripts/test-services.sh start).
class TestPrintersWhileCupsWaits : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    HeldCups _cups;

private Q_SLOTS:
    void initTestCase()
    {
        if (!_cups.use())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        loadEnglishTranslations();
    }

    void cleanup()
    {
        _cups.answer();
        loadEnglishTranslations();
    }

    // The home page's printer card and the image print screen, opened from the home menu.
    void homeAndImagePrintWaitWorking()
    {
        _cups.hold();
        auto window = showFreshMainWindow();
        QVERIFY(window);
        auto *home = window->findChild<QBHomePage *>();
        auto *sidebar = window->findChild<HomeRightSidebar *>();
        QVERIFY(home && sidebar);
        QTRY_VERIFY(_cups.waitingRequests() > 0);
        QVERIFY(sidebar->printersLoading());
        QVERIFY(sidebar->findChild<QWidget *>(QStringLiteral("homePrinterSpinner"))->isVisible());

        // The window answers: the image print screen opens from the menu and its copies count goes up.
        QTest::mouseClick(home->menuEntry(7), Qt::LeftButton);
        auto *screen = qobject_cast<ImagePrintHomeContent *>(home->content());
        QVERIFY(screen);
        QTRY_VERIFY(screen->isVisible());
        QVERIFY(screen->loadingPrinters());
        QVERIFY(screen->printerSpinner()->isVisible());
        QTest::mouseClick(screen->copiesBox()->upArrow(), Qt::LeftButton);
        QCOMPARE(screen->copiesBox()->text(), QStringLiteral("2"));
        QVERIFY(screen->loadingPrinters() && sidebar->printersLoading());

        _cups.answer();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loadingPrinters(), 30000);
        QVERIFY(!screen->printerSpinner()->isVisible());
        QCOMPARE(screen->selectedPrinter()->name, QStringLiteral("QembraPdf"));
        QTRY_VERIFY_WITH_TIMEOUT(!sidebar->printersLoading(), 30000);
        QVERIFY(printerNamed(sidebar->printers(), QStringLiteral("QembraPdf")));
    }

    // The print preview opened with Ctrl+P on a label tab.
    void thePreviewWaitsWorking()
    {
        auto window = showFreshMainWindow();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<HomeRightSidebar *>()->printersLoading(), 30000);
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,
            "elements":[{"id":"e1","type":"text","x":0.0,"y":0.0,"width":80.0,"height":24.0}]})"), "Label");
        QTRY_VERIFY(window->pageOf(id) && window->pageOf(id)->isVisible());

        _cups.hold();
        QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        LabelPrintPreviewDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible());
        QTRY_VERIFY(_cups.waitingRequests() > 0);
        QVERIFY(dialog->printersLoading());
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("print_printers_loading"))->isVisible());
        QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        QVERIFY(dialog->orientationButton(1)->isChecked());
        QVERIFY(dialog->printersLoading());

        _cups.answer();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->printersLoading(), 30000);
        QCOMPARE(dialog->selectedPrinter()->name, QStringLiteral("QembraPdf"));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!window->findChild<LabelPrintPreviewDialog *>());
    }

    void enterAsThePreviewOpensWaitsForThePrinters_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // Enter pressed as the preview opens, while the print system holds its printer list: Print turns and no system
    // print dialog shows; once the daemon answers, one job goes to the printer the list then shows, and the preview
    // closes.
    void enterAsThePreviewOpensWaitsForThePrinters()
    {
        QFETCH(QString, language);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        auto window = showFreshMainWindow();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<HomeRightSidebar *>()->printersLoading(), 30000);
        const QString title = QStringLiteral("held-enter-%1-%2").arg(QCoreApplication::applicationPid()).arg(language);
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,
            "elements":[{"id":"e1","type":"text","x":0.0,"y":0.0,"width":80.0,"height":24.0}]})"), title);
        QTRY_VERIFY(window->pageOf(id) && window->pageOf(id)->isVisible());
        // A system print dialog, should one show, is noted and sent away.
        bool systemDialogShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&systemDialogShown] {
            if (auto *shown = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                systemDialogShown = true;
                shown->reject();
            }
        });
        watch.start(20);

        _cups.hold();
        QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        LabelPrintPreviewDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible());
        QVERIFY(dialog->printersLoading());
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(_cups.waitingRequests() > 0);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->confirmButton()->findChild<BusySpinner *>()->isVisible());
        QVERIFY(dialog->printersLoading());

        _cups.answer();
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<LabelPrintPreviewDialog *>(), 60000);
        QVERIFY2(!printedJobFile(title, 1).isEmpty(), "no job file");
        QTRY_COMPARE_WITH_TIMEOUT(completedJobs(QStringLiteral("QembraPdf"), title), 1, 30000);
        QVERIFY(!systemDialogShown);
    }

    // Print pressed in the preview: the dialog answers while the job waits, even Escape, which closes it; the
    // job then prints every copy.
    void aLabelJobWaitsWorking()
    {
        auto window = showFreshMainWindow();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<HomeRightSidebar *>()->printersLoading(), 30000);
        const QString title = QStringLiteral("held-label-%1").arg(QCoreApplication::applicationPid());
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,
            "elements":[{"id":"e1","type":"text","x":0.0,"y":0.0,"width":80.0,"height":24.0}]})"), title);
        QTRY_VERIFY(window->pageOf(id) && window->pageOf(id)->isVisible());
        QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        LabelPrintPreviewDialog *dialog = nullptr;
        // The preview has read its printers and the chosen printer's paper: what waits from here is the job.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = window->findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible()
                                     && !dialog->printersLoading() && !dialog->paperLoading(),
                                 30000);
        dialog->copiesInput()->selectAll();
        QTest::keyClicks(dialog->copiesInput(), "3");

        _cups.hold();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(_cups.waitingRequests() > 0, 30000);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->confirmButton()->findChild<BusySpinner *>()->isVisible());
        QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        QVERIFY(dialog->orientationButton(1)->isChecked());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!window->findChild<LabelPrintPreviewDialog *>());

        _cups.answer();
        QVERIFY2(!printedJobFile(title, 3).isEmpty(), "no job file of three pages");
    }

    // Print pressed on the image print screen: the screen answers while the job waits, and Print is back once
    // the daemon has the job, which holds every picture.
    void anImageJobWaitsWorking()
    {
        auto window = showFreshMainWindow();
        QVERIFY(window);
        auto *home = window->findChild<QBHomePage *>();
        QTest::mouseClick(home->menuEntry(7), Qt::LeftButton);
        auto *screen = qobject_cast<ImagePrintHomeContent *>(home->content());
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loadingPrinters(), 30000);
        QTemporaryDir folder;
        const QString first = QStringLiteral("held-image-%1").arg(QCoreApplication::applicationPid());
        QList<QUrl> photos;
        for (int i = 0; i < 3; ++i) {
            QImage photo(600, 400, QImage::Format_RGB32);
            photo.fill(Qt::darkGreen);
            const QString path = folder.filePath(QStringLiteral("%1-%2.png").arg(first).arg(i));
            QVERIFY(photo.save(path));
            photos.append(QUrl::fromLocalFile(path));
        }
        dropUrlsOn(screen->dropRegion(), photos);
        QTRY_COMPARE(screen->list().slots().size(), 3);

        _cups.hold();
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(_cups.waitingRequests() > 0, 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!screen->printButton()->isEnabled());
        QVERIFY(screen->printButton()->findChild<BusySpinner *>()->isVisible());
        QTest::mouseClick(screen->copiesBox()->upArrow(), Qt::LeftButton);
        QCOMPARE(screen->copiesBox()->text(), QStringLiteral("2"));

        _cups.answer();
        QTRY_VERIFY_WITH_TIMEOUT(screen->printButton()->isEnabled(), 60000);
        QVERIFY(!screen->printButton()->findChild<BusySpinner *>()->isVisible());
        QVERIFY2(!printedJobFile(first + "-0", 3).isEmpty(), "no job file of three pages");
    }
};

QEMBRA_TEST_MAIN(TestPrintersWhileCupsWaits)
#include "test_printers_while_cups_waits.moc"
