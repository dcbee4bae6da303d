#include "support/dropdown_picking.h"
#include "support/main_window.h"
#include "support/print_windows.h"
#include "support/red_band_label.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/url_catcher.h"

#include "app/qb_desktop_home_page.h"
#include "print/label_print_preview_dialog.h"

#include <QAbstractButton>
#include <QtTest>

// The print preview's "Printer settings" opens the chosen printer's own page as the CUPS server printed to gives it
// ("printer-more-info"), on that server and its port, whatever they are: here the private daemon of
// scripts/test-services.sh reached over loopback TCP at a port of its own, not CUPS's usual 631. Skipped when the
// daemon is not running.
class TestPrinterSettingsPage : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;
    // The addresses the program asked the desktop to open.
    UrlCatcher _browser;

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups() || testCupsPort() <= 0)
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        // The server printed to is the daemon at its loopback address and port.
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(testCupsPort()));
        loadEnglishTranslations();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void theLinkOpensThePrintersOwnPage()
    {
        const QString title = QStringLiteral("settings-page-%1").arg(QCoreApplication::applicationPid());
        LabelPrintPreviewDialog *dialog = openPrintPreviewOf(*_window, labelWithRedTopBand(), title);
        QVERIFY(dialog);
        pickFromDropdown(dialog->printerDropdown(), QStringLiteral("QembraLabel40x30"));
        QCOMPARE(dialog->selectedPrinter()->name, QStringLiteral("QembraLabel40x30"));
        QTest::mouseClick(dialog->printerSettingsLink(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(_browser.opened.size(), 1, 30'000);
        const QUrl page = _browser.opened.first();
        QCOMPARE(page.scheme(), QStringLiteral("http"));
        QCOMPARE(page.port(), testCupsPort());
        QCOMPARE(page.path(), QStringLiteral("/printers/QembraLabel40x30"));
        dialog->reject();
        QTRY_VERIFY(!_window->findChild<LabelPrintPreviewDialog *>());
    }
};

QEMBRA_TEST_MAIN(TestPrinterSettingsPage)
#include "test_printer_settings_page.moc"
