/*
 * Tests how printers are sorted into real and virtual ones, listed in the background, chosen in
 * the print preview dialog and led to their settings pages. A RecordingPrintingService takes the
 * place of the printing system: a test sets its printers, failures and hooks first, then reads the
 * calls it recorded. Tests with a dialog put a fake timer scheduler in place before building it,
 * so its timers move only when told. Web pages the program opens end up in one shared URL catcher,
 * which is emptied before each test.
 */
#include "helper_print_dialog.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"
#include "support/url_catcher.h"

#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "platform/timer_scheduler.h"
#include "print/label_physical_printer_filter.h"
#include "print/label_print_preview_dialog.h"
#include "print/open_printer_settings_io.h"
#include "print/printer_list_top_hint.h"
#include "print/qb_printer_list_hint.h"
#include "print/recording_printing_service.h"
#include "platform/toast.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

// The data tables hold whole printer lists as a column, and addColumn and QFETCH work only with
// types known to Qt's meta-type system.
Q_DECLARE_METATYPE(QList<PrinterRecord>)

class TestPrinterList : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    UrlCatcher _urls;

    static QList<PrinterRecord> named(const QStringList &names)
    {
        QList<PrinterRecord> printers;
        for (const QString &name : names)
            printers.append(printerNamed(name));
        return printers;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a check for exactly one
    // opened page counts only that row's own.
    void init() { _urls.opened.clear(); }

    void virtualPrinters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("isVirtual");
        QTest::newRow("Microsoft Print to PDF") << "Microsoft Print to PDF"
                                                << "" << true;
        QTest::newRow("WPS PDF") << "WPS PDF"
                                 << "" << true;
        // The name says nothing here; the driver model alone makes the printer virtual.
        QTest::newRow("Kingsoft model") << "Label Printer"
                                        << "Kingsoft Virtual Printer Driver" << true;
        QTest::newRow("Microsoft model") << "Office"
                                         << "Microsoft Print To PDF" << true;
        // The near misses: the maker's name without "Virtual" in the model, and "Pdf" inside some
        // other name, must both stay real printers.
        QTest::newRow("Kingsoft without virtual") << "Label Printer"
                                                  << "Kingsoft Label" << false;
        QTest::newRow("PDF alone") << "QembraPdf"
                                   << "" << false;
        QTest::newRow("Office Laser") << "Office Laser"
                                      << "" << false;
    }

    void virtualPrinters()
    {
        QFETCH(QString, name);
        QFETCH(QString, model);
        QFETCH(bool, isVirtual);
        QCOMPARE(labelPrinterIsWpsOrMicrosoftPdfVirtual(printerNamed(name, false, model)), isVirtual);
    }

    void hintTest_data()
    {
        QTest::addColumn<QList<PrinterRecord>>("printers");
        QTest::addColumn<bool>("needsHint");
        // No printers at all needs no hint, while a list of nothing but virtual ones does. A
        // single real printer among them turns the hint off.
        QTest::newRow("empty") << QList<PrinterRecord>() << false;
        QTest::newRow("pseudo printer") << QList<PrinterRecord>{QbPrinterListHint::layoutOnlyPrinter()} << true;
        QTest::newRow("only virtual") << named({"Microsoft Print to PDF", "WPS PDF"}) << true;
        QTest::newRow("virtual and a real one")
            << named({"Microsoft Print to PDF", "WPS PDF", "Office Laser"}) << false;
        QTest::newRow("Kingsoft model") << QList<PrinterRecord>{printerNamed("Label Printer", false,
                                                                             "Kingsoft Virtual Printer Driver")}
                                        << true;
    }

    void hintTest()
    {
        QFETCH(QList<PrinterRecord>, printers);
        QFETCH(bool, needsHint);
        QCOMPARE(QbPrinterListHint::listNeedsHint(printers), needsHint);
    }

    void loading_data()
    {
        QTest::addColumn<QList<PrinterRecord>>("reported");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("canList");
        QTest::addColumn<QString>("chosenUrl");
        QTest::addColumn<int>("count");
        const QString pseudo = QbPrinterListHint::layoutOnlyUrl;
        // Whether the list is empty, fails or cannot be asked for, the result is the same: one
        // entry, the layout-only printer, already chosen.
        QTest::newRow("empty list") << QList<PrinterRecord>() << false << true << pseudo << 1;
        // The service holds one printer here too, so the count of 1 would also fit a loader that
        // ignored the failure. The chosen address tells the two apart.
        QTest::newRow("failing list") << named({"Office Laser"}) << true << true << pseudo << 1;
        QTest::newRow("cannot list") << named({"Office Laser"}) << false << false << pseudo << 1;
        QTest::newRow("first") << named({"A", "B"}) << false << true << printerNamed("A").url << 2;
        // The default printer wins although it stands second; in the row above, without a default,
        // the first is taken.
        QTest::newRow("default") << QList<PrinterRecord>{printerNamed("A"), printerNamed("B", true)} << false << true
                                 << printerNamed("B").url << 2;
    }

    void loading()
    {
        QFETCH(QList<PrinterRecord>, reported);
        QFETCH(bool, fails);
        QFETCH(bool, canList);
        QFETCH(QString, chosenUrl);
        QFETCH(int, count);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = reported;
        service->failListing = fails;
        service->reportedCapabilities.canListPrinters = canList;
        // Set before the loading starts, as the warning may come at any time after. Qt Test also
        // fails the row if the expected warning never comes.
        if (fails)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^\\[loadPrinters\\] the printer list cannot be read: "));
        QObject screen;
        std::optional<LoadedPrinterList> arrived;
        loadPrinterListInBackground(service, &screen, [&](const LoadedPrinterList &list) { arrived = list; });
        // The list is read in the background; QTRY_VERIFY keeps the event loop running until the
        // callback has filled `arrived`.
        QTRY_VERIFY(arrived);
        const LoadedPrinterList &loaded = *arrived;
        QCOMPARE(loaded.printers.size(), count);
        // A failed QVERIFY leaves the function, so the lines below can use `chosen` without
        // another check.
        QVERIFY(loaded.chosen);
        QCOMPARE(loaded.chosen->url, chosenUrl);
        if (chosenUrl == QbPrinterListHint::layoutOnlyUrl) {
            QCOMPARE(loaded.chosen->name, QStringLiteral("print_printer_system_dialog"));
            QVERIFY(loaded.chosen->isDefault && loaded.chosen->isAvailable);
        }
    }

    void printerField()
    {
        const QList<PrinterRecord> printers{printerNamed("A"), printerNamed("B")};
        // A chosen printer that vanished from the list falls back to the first.
        const PrinterFieldChoice vanished = printerFieldChoice(printers, printerNamed("Gone"));
        QCOMPARE(vanished.shownName, QStringLiteral("A"));
        QVERIFY(vanished.chooseFirst);
        // No choice yet is treated like a vanished one: the first printer is to be chosen.
        QVERIFY(printerFieldChoice(printers, std::nullopt).chooseFirst);
        const PrinterFieldChoice kept = printerFieldChoice(printers, printerNamed("B"));
        QCOMPARE(kept.shownName, QStringLiteral("B"));
        QVERIFY(!kept.chooseFirst);
        // An empty list has no first printer, so nothing may be chosen from it.
        QVERIFY(!printerFieldChoice({}, std::nullopt).chooseFirst);
        // Two printers of one name: the name always chooses the first.
        PrinterRecord second = printerNamed("A");
        // The names are equal, so only the address can show which of the two was found.
        second.url = QStringLiteral("ipp://other/A");
        QCOMPARE(printerNamed(QList<PrinterRecord>{printers.first(), second}, "A")->url, printers.first().url);
    }

    // The printing system answers slowly: the printers are listed on a worker thread, the dialog takes clicks
    // meanwhile and shows its spinner until they arrive.
    void aSlowPrintingSystemKeepsTheDialogWorking()
    {
        // Declared before the dialog so that they are destroyed after it: the dialog never
        // outlives the scheduler its timers run on.
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // Starts without a permit, so the listing is held in the hook below until release() is
        // called.
        QSemaphore answer;
        // Atomic because the listing thread writes it and the test's thread reads it.
        std::atomic<bool> listedOffTheUiThread = false;
        QThread *uiThread = QThread::currentThread();
        service->whileListing = [&] {
            // Runs on whichever thread lists the printers. The wait ends after 20 seconds even
            // without a permit, so a test that failed early does not leave the worker blocked for
            // good.
            listedOffTheUiThread = QThread::currentThread() != uiThread;
            (void)answer.tryAcquire(1, 20000);
        };
        const auto dialog = newPreviewDialog(service, labelWithRedTopBand());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Fake time stands still by itself; advancing by 0 fires the timers that are already due.
        timers.advance(0);
        // Once the call is recorded the listing has begun, and the hook holds it there during the
        // checks that follow.
        QTRY_VERIFY(!service->callsOf("listPrinters").isEmpty());
        QVERIFY(dialog->printersLoading());
        QWidget *spinner = dialog->findChild<QWidget *>(QStringLiteral("print_printers_loading"));
        QVERIFY(spinner && spinner->isVisible());
        QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        QVERIFY(dialog->orientationButton(1)->isChecked());
        // Still loading after the click was handled: the button reacted during the listing and not
        // after it.
        QVERIFY(dialog->printersLoading());
        answer.release();
        QTRY_VERIFY(!dialog->printersLoading());
        QVERIFY(listedOffTheUiThread);
        QVERIFY(!spinner->isVisible());
        QCOMPARE(dialog->selectedPrinter()->name, QStringLiteral("Office Laser"));
        QCOMPARE(dialog->printerDropdown()->value(), QStringLiteral("Office Laser"));
    }

    // The user closes the dialog while the printing system still lists its printers: the listing goes on with
    // the service it shares, which is let go once the listing has ended.
    void aDialogClosedWhileThePrintersAreListedLeavesTheServiceToTheWork()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        // Not const, as the test gives up its own share below.
        auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // Shared with the hook, which may still be waiting on it after this function has returned.
        const auto answer = std::make_shared<QSemaphore>();
        // Captures the semaphore only. Capturing the service as well would make it own itself
        // through its hook, and `held` would never expire.
        service->whileListing = [answer] { (void)answer->tryAcquire(1, 20000); };
        // Watches the service without keeping it alive.
        const std::weak_ptr<RecordingPrintingService> held = service;
        {
            // The inner block destroys the dialog at its end, while the listing still waits for
            // its permit.
            const auto dialog = newPreviewDialog(service, labelWithRedTopBand());
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            timers.advance(0);
            QTRY_VERIFY(!service->callsOf("listPrinters").isEmpty());
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        }
        service.reset();
        // The test's share and the dialog are both gone, so only the running work can still be
        // holding the service.
        QVERIFY(!held.expired());
        answer->release();
        // The permit lets the listing end, and the last share goes with it.
        QTRY_VERIFY(held.expired());
    }

    void choosingInTheDropdown()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser"), printerNamed("Label Printer", true)};
        auto dialog = shownPreviewDialog(service, timers, labelWithRedTopBand());
        QVERIFY(dialog);
        // The default printer is chosen at first although it is second in the list, so clicking
        // the first row below makes a real change.
        QCOMPARE(dialog->selectedPrinter()->name, QStringLiteral("Label Printer"));
        QCOMPARE(dialog->printerDropdown()->value(), QStringLiteral("Label Printer"));
        QVERIFY(!dialog->hintBar());
        QTest::mouseClick(dialog->printerDropdown(), Qt::LeftButton);
        QVERIFY(dialog->printerDropdown()->isOpen());
        const QList<PopupRow *> rows =
            dialog->printerDropdown()->openList()->findChild<PopupCard *>()->findChildren<PopupRow *>();
        QCOMPARE(rows.size(), 2);
        QTest::mouseClick(rows.first(), Qt::LeftButton);
        QTRY_COMPARE(dialog->selectedPrinter()->name, QStringLiteral("Office Laser"));
        QVERIFY(dialog->printerSettingsLink()->isEnabled());
    }

    void preferencesOnWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "Office Laser" << false;
        // Blanks, an ampersand, backslashes and even text that looks like an option are allowed. A
        // double quote, a newline or a tab makes the whole name refused, as the rows below show.
        QTest::newRow("spaces and symbols") << "Label & Co /e \\\\host\\share" << false;
        QTest::newRow("double quote") << "Label \"x\" /n evil" << true;
        QTest::newRow("newline") << "Label\nPrinter" << true;
        QTest::newRow("tab") << "Label\tPrinter" << true;
    }

    void preferencesOnWindows()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        const std::optional<PrinterPreferencesCommand> command = windowsPrinterPreferencesCommand(name);
        QCOMPARE(!command.has_value(), refused);
        if (command) {
            QCOMPARE(command->program, QStringLiteral("rundll32"));
            // The name is one list element of its own, unchanged, whatever blanks or slashes it
            // has.
            QCOMPARE(command->arguments, (QStringList{"printui.dll,PrintUIEntry", "/e", "/n", name}));
        }
    }

    // The printer's own page as the print system gives it; where it gives none, the queue's page on the server
    // printed to. The print system is asked on a worker.
    void preferencesElsewhereOpenTheQueuePage_data()
    {
        QTest::addColumn<QUrl>("given");
        QTest::addColumn<QString>("opened");
        QTest::newRow("the printer's own page") << QUrl(QStringLiteral("http://printhost.example:8631/printers/L1"))
                                                << "http://printhost.example:8631/printers/L1";
        // The name must stay one path segment: the blank becomes %20, # becomes %23, / becomes %2F
        // and ? becomes %3F. Left as they are, # would begin a fragment, ? a query, and "/../"
        // would climb out of the printers' path.
        QTest::newRow("none given") << QUrl() << "http://localhost:631/printers/Label%20%231%2F..%2Fx%3Fy";
    }

    void preferencesElsewhereOpenTheQueuePage()
    {
        QFETCH(QUrl, given);
        QFETCH(QString, opened);
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Label #1/../x?y", true)};
        if (!given.isEmpty())
            service->settingsPage = given;
        auto dialog = shownPreviewDialog(service, timers, labelWithRedTopBand());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->printerSettingsLink(), Qt::LeftButton);
        // The service is asked on a worker, so the page opens some time after the click.
        QTRY_COMPARE(_urls.opened.size(), 1);
        QCOMPARE(_urls.opened.first().toString(QUrl::FullyEncoded), opened);
        QCOMPARE(service->callsOf("printerSettingsPage").size(), 1);
        QCOMPARE(service->callsOf("printerSettingsPage").first().printer->name, QStringLiteral("Label #1/../x?y"));
    }

    void theQueuePageIsOnTheServerPrintedTo_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("page");
        // A server given as a file path is a socket on this computer, so the page is on localhost.
        QTest::newRow("a local socket") << "/run/cups/cups.sock" << 631 << "http://localhost:631/printers/Q1";
        // With neither a server nor a port, localhost and 631, the standard port of IPP, fill in.
        QTest::newRow("none named") << "" << 0 << "http://localhost:631/printers/Q1";
        QTest::newRow("a host") << "printhost.example" << 631 << "http://printhost.example:631/printers/Q1";
        QTest::newRow("an address and a port") << "192.168.1.20" << 8631 << "http://192.168.1.20:8631/printers/Q1";
        // The brackets stay in the address, as they keep the colons of the host apart from the one
        // before the port.
        QTest::newRow("an IPv6 address") << "[::1]" << 631 << "http://[::1]:631/printers/Q1";
    }

    // The printer settings page lies on the CUPS server the program prints to; a local socket is this computer's.
    void theQueuePageIsOnTheServerPrintedTo()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, page);
        QCOMPARE(cupsPrinterPageUrl(QStringLiteral("Q1"), server, port).toString(QUrl::FullyEncoded), page);
    }

    // Where no browser takes the page, the user is told so, with its address, in their language.
    void aPageNoBrowserOpensIsSaid_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    void aPageNoBrowserOpensIsSaid()
    {
        QFETCH(QString, language);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Q1", true)};
        auto dialog = shownPreviewDialog(service, timers, labelWithRedTopBand());
        QVERIFY(dialog);
        // A desktop without a browser: the handler of web pages cannot take them.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &_urls, "openNowhere");
        // The catcher has no method of the name just registered, so Qt cannot deliver the page and
        // prints this warning. It has to be expected before the click.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such method.*openNowhere"));
        QTest::mouseClick(dialog->printerSettingsLink(), Qt::LeftButton);
        Toast *toast = nullptr;
        // The inner parentheses hold an assignment: the search is repeated until the dialog has a
        // toast, which is then kept for the checks.
        QTRY_VERIFY((toast = dialog->findChild<Toast *>()));
        // The working handler goes back before the comparisons, since a failed one leaves the
        // function at once and later tests need their pages caught.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &_urls, "open");
        QCOMPARE(toast->text(), trKey(QStringLiteral("printer_settings_not_opened"),
                                      {{QStringLiteral("address"), cupsPrinterPageUrl(QStringLiteral("Q1")).toString()}}));
        // The comparison above would also hold if a translation left the address out, as both
        // sides use the same text. This makes sure the user sees it.
        QVERIFY(toast->text().contains(QStringLiteral("/printers/Q1")));
        // The translations are one shared instance, so English is loaded again for the tests that
        // follow.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("en"));
    }

    void driverLinkNeedsASecureSite()
    {
        qputenv("QEMBRA_DRIVER_SITE_URL", "http://maker.example");
        // A site with plain http gives no download address at all.
        QVERIFY(!qbDriverDownloadUrl());
        qputenv("QEMBRA_DRIVER_SITE_URL", "https://maker.example/");
        // The site's closing slash is not doubled: one slash stands before AppDriver.
        QCOMPARE(qbDriverDownloadUrl()->toString(),
                 QStringLiteral("https://maker.example/AppDriver?primaryTab=driver&type=M40&tab=download"));
        PrinterListTopHintBar bar({}, false);
        QVERIFY(bar.link()->isEnabled());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTest::mouseClick(bar.link(), Qt::LeftButton);
        QCOMPARE(_urls.opened.size(), 1);
        QCOMPARE(_urls.opened.first().host(), QStringLiteral("maker.example"));
        qunsetenv("QEMBRA_DRIVER_SITE_URL");
        // Built after the variable was removed: without a site the link is there but disabled.
        PrinterListTopHintBar unconfigured({}, true);
        QVERIFY(!unconfigured.link()->isEnabled());
        QVERIFY(!unconfigured.closeButton());
    }
};

QEMBRA_TEST_MAIN(TestPrinterList)
#include "test_printer_list.moc"
