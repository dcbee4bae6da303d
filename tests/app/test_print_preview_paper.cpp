#include "support/dropdown_picking.h"
#include "support/main_window.h"
#include "support/print_windows.h"
#include "support/red_band_label.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "print/label_print_preview_dialog.h"
#include "print/label_print_preview_view.h"

#include <QAbstractButton>
#include <QPdfDocument>
#include <QtTest>

// The print preview opened with Ctrl+P shows the label the way the job prints it on the chosen queue of the
// private CUPS daemon: upright on a label printer whose medium is the label's size, turned like the job on A4. Each
// case is printed and the job that cups-pdf wrote lies the same way. Skipped when the daemon is not running
// (scripts/test-services.sh start).
class TestPrintPreviewPaper : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        loadEnglishTranslations();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void previewLiesAsTheJobPrints_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("lie");
        QTest::newRow("label's size, landscape") << "QembraLabel40x30" << true << "upright";
        QTest::newRow("label's size, portrait") << "QembraLabel40x30" << false << "upright";
        QTest::newRow("A4, landscape") << "QembraPdf" << true << "turned";
        QTest::newRow("A4, portrait") << "QembraPdf" << false << "upright";
    }

    void previewLiesAsTheJobPrints()
    {
        QFETCH(QString, queue);
        QFETCH(bool, landscape);
        QFETCH(QString, lie);
        // The title names the job and so the file cups-pdf writes.
        const QString title = QStringLiteral("preview-%1-%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QString(QTest::currentDataTag()).toLower().remove(QRegularExpression("[^a-z0-9]")));
        LabelPrintPreviewDialog *dialog = openPrintPreviewOf(*_window, labelWithRedTopBand(), title);
        QVERIFY(dialog);
        pickFromDropdown(dialog->printerDropdown(), queue);
        QCOMPARE(dialog->selectedPrinter()->name, queue);
        if (landscape)
            QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->paperLoading(), 30'000);
        QCOMPARE(redBandLabelLie(dialog->previewView()->grab().toImage()), lie);
        screenshot(*dialog, title);

        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LabelPrintPreviewDialog *>(), 60'000);
        const QString job = printedJobFile(title, 1);
        QVERIFY2(!job.isEmpty(), "no job file");
        QPdfDocument document;
        QCOMPARE(document.load(job), QPdfDocument::Error::None);
        const QImage page = document.render(0, (document.pagePointSize(0) * 2).toSize());
        page.save(QDir(QCoreApplication::applicationDirPath()).filePath(title + "-job.png"));
        // cups-pdf may write the red as grey: the label's marks are what is dark.
        QCOMPARE(redBandLabelLie(page, [](QColor colour) { return colour.alpha() > 128 && colour.lightness() < 160; }),
                 lie);
        QFile::remove(job);
    }
};

QEMBRA_TEST_MAIN(TestPrintPreviewPaper)
#include "test_print_preview_paper.moc"
