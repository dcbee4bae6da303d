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

    // On A4 the preview shows the sheet, with the 40 × 30 mm label from its top-left corner as wide as the sheet, as
    // the job prints it 5.25 times larger; on paper of the label's own size the label alone.
    void previewShowsThePaperWithTheLabelWhereItPrints_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<double>("sheetAspect"); // height ÷ width of what is white
        QTest::newRow("A4") << "QembraPdf" << 842.0 / 595.0;
        QTest::newRow("the label's size") << "QembraLabel40x30" << 30.0 / 40.0;
    }

    void previewShowsThePaperWithTheLabelWhereItPrints()
    {
        QFETCH(QString, queue);
        QFETCH(double, sheetAspect);
        const QString title = QStringLiteral("sheet-%1-%2").arg(QCoreApplication::applicationPid()).arg(queue);
        LabelPrintPreviewDialog *dialog = openPrintPreviewOf(*_window, labelWithRedTopBand(), title);
        QVERIFY(dialog);
        pickFromDropdown(dialog->printerDropdown(), queue);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->paperLoading(), 30'000);
        const QImage preview = dialog->previewView()->grab().toImage();
        screenshot(*dialog, title);
        // The sheet is white where the label's red marks do not cover it.
        const QRect sheet =
            boundingBoxOf(preview, [](QColor colour) { return colour == QColor(Qt::white) || isRed(colour); });
        const QRect label = boundingBoxOf(preview, isRed);
        QVERIFY(!sheet.isEmpty() && !label.isEmpty());
        QVERIFY2(std::abs(double(sheet.height()) / sheet.width() - sheetAspect) < 0.03,
                 qPrintable(QStringLiteral("white %1 × %2 px").arg(sheet.width()).arg(sheet.height())));
        // The label's band runs along the sheet's top edge from its left edge to its right one; its marks (the band and
        // the square under it) are 275 editor pixels high on a label 600 wide.
        QVERIFY2(std::abs(label.left() - sheet.left()) <= 2 && std::abs(label.right() - sheet.right()) <= 2
                     && std::abs(label.top() - sheet.top()) <= 2,
                 qPrintable(QStringLiteral("label marks at (%1, %2) %3 × %4, sheet at (%5, %6) %7 × %8")
                                .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())
                                .arg(sheet.x()).arg(sheet.y()).arg(sheet.width()).arg(sheet.height())));
        QVERIFY(std::abs(double(label.height()) / label.width() - 275.0 / 600) < 0.03);
        dialog->reject();
        QTRY_VERIFY(!_window->findChild<LabelPrintPreviewDialog *>());
    }
};

QEMBRA_TEST_MAIN(TestPrintPreviewPaper)
#include "test_print_preview_paper.moc"
