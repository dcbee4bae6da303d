/*
 * Opens a label's print preview in the real main window, confirms it, fills in Qt's print dialog
 * as a user would, then reads back the PDF that was written. Both data-driven tests go through one
 * helper, which returns the file's path, or an empty string when a step did not happen. The first
 * test measures the page and looks at its corners; the second renders the page at 300 dpi and
 * checks each code's region. All rows share the window and the temporary folder, so file names
 * come from the row's name.
 */
#include "support/held_cups.h"
#include "support/main_window.h"
#include "support/printed_codes.h"
#include "support/print_windows.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "print/label_print_preview_dialog.h"
#include "print/qb_printer_list_hint.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// PDF points in a millimetre, about 2.835: a 40 mm side is about 113.39 points, and dividing
// points by this gives millimetres.
constexpr double kPt = 72.0 / 25.4;

} // namespace

// No print system answers, so the print preview lists no printer and prints through Qt's print dialog, where the
// user prints to a file: the file's page is the label's own, the label on it at its own size, its picture one pixel a
// dot of a 300 dpi printer.
class TestSystemPrintDialog : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    HeldCups _cups;
    QTemporaryDir _folder;
    std::unique_ptr<QBDesktopHomePage> _window;

    // Prints the label from its tab's print preview through Qt's print dialog to a file, as the user does; the file.
    QString printToFile(const Json &label, bool landscape)
    {
        LabelPrintPreviewDialog *preview = openPrintPreviewOf(*_window, label, QTest::currentDataTag());
        // Failures come back as an empty path because QVERIFY can't be used in a function that
        // returns a value; the callers verify the path instead.
        if (!preview || !QbPrinterListHint::isLayoutOnly(preview->selectedPrinter()))
            return {};
        if (landscape)
            QTest::mouseClick(preview->orientationButton(1), Qt::LeftButton);
        // "40 x 30 landscape" becomes 40-x-30-landscape.pdf. Row names must differ across both
        // tests, or one row would write over another's file.
        const QString path = _folder.filePath(QString(QTest::currentDataTag()).replace(' ', '-') + ".pdf");
        QString printerShown;
        // Set up before the click on the confirm button, since that click leads to the dialog; the
        // result is held until the function returns.
        const auto user = answerPrintDialog([&](QPrintDialog &dialog) {
            printerShown = dialog.findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
            auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
            file->setFocus();
            // Selecting everything first makes the typed path replace any file name the dialog
            // already suggests.
            QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(file, path);
        });
        QTest::mouseClick(preview->confirmButton(), Qt::LeftButton);
        // The preview's disappearance marks the end of printing, with up to a minute allowed. If
        // the dialog was never answered, printerShown is still empty and the comparison fails too.
        if (!QTest::qWaitFor([&] { return !_window->findChild<LabelPrintPreviewDialog *>(); }, 60'000)
            || printerShown != QStringLiteral("Print to File (PDF)"))
            return {};
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the window is created, so that nothing in it meets another print system. A
        // failure in initTestCase keeps the test functions from running.
        QVERIFY(_cups.use(HeldCups::Behind::nothing));
        loadEnglishTranslations();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void aFileIsTheLabelsSize_data()
    {
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("pageMm");
        QTest::newRow("40 x 30") << QSizeF(40, 30) << false << QSizeF(40, 30);
        // Landscape swaps the page's sides, while the label's own width and height stay 40 and 30.
        QTest::newRow("40 x 30 landscape") << QSizeF(40, 30) << true << QSizeF(30, 40);
        QTest::newRow("30 x 50") << QSizeF(30, 50) << false << QSizeF(30, 50);
    }

    void aFileIsTheLabelsSize()
    {
        QFETCH(QSizeF, labelMm);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, pageMm);
        Json label = Json::object();
        label["width"] = labelMm.width();
        label["height"] = labelMm.height();
        label["bgColor"] = "FF0000";
        const QString path = printToFile(label, landscape);
        QVERIFY2(!path.isEmpty(), "not printed to a file");

        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QSizeF printed = document.pagePointSize(0) / kPt;
        // The tolerance catches a page rounded to whole points: 113 points would be 39.86 mm, not
        // 40.
        QVERIFY2(std::abs(printed.width() - pageMm.width()) <= 0.01
                     && std::abs(printed.height() - pageMm.height()) <= 0.01,
                 qPrintable(QStringLiteral("page %1 × %2 mm").arg(printed.width()).arg(printed.height())));
        // The red label covers the page to its corners.
        const QImage page = document.render(0, (document.pagePointSize(0) * 4).toSize());
        // At 4 pixels a point, each probe lies 2 pixels, about 0.18 mm, in from the edge pixels,
        // clear of blending at the border.
        for (const QPoint corner : {QPoint(2, 2), QPoint(page.width() - 3, 2), QPoint(2, page.height() - 3),
                                    QPoint(page.width() - 3, page.height() - 3)})
            QVERIFY2(page.pixelColor(corner).red() > 200 && page.pixelColor(corner).green() < 60,
                     qPrintable(page.pixelColor(corner).name()));
    }

    // Seen at 300 dpi, black or white, every code on the file is the encoder's modules on whole dots, and reads.
    void codesOnAFileSitOnItsDots_data()
    {
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("wide");
        QTest::newRow("40 x 30 narrow") << QSizeF(40, 30) << false << false;
        QTest::newRow("40 x 30 wide") << QSizeF(40, 30) << false << true;
        QTest::newRow("30 x 70 narrow landscape") << QSizeF(30, 70) << true << false;
        QTest::newRow("70 x 50 wide") << QSizeF(70, 50) << false << true;
    }

    void codesOnAFileSitOnItsDots()
    {
        QFETCH(QSizeF, labelMm);
        QFETCH(bool, landscape);
        QFETCH(bool, wide);
        const QList<LabelCode> codes = symbologySweepsOver(labelMm, wide);
        const QString path = printToFile(labelOfCodes(labelMm, codes), landscape);
        QVERIFY2(!path.isEmpty(), "not printed to a file");
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        // A 30 x 70 label in landscape is expected on a 70 x 30 page.
        const QSizeF pageMm = landscape ? labelMm.transposed() : labelMm;
        const QSizeF printed = document.pagePointSize(0) / kPt;
        QVERIFY2(std::abs(printed.width() - pageMm.width()) <= 0.01
                     && std::abs(printed.height() - pageMm.height()) <= 0.01,
                 qPrintable(QStringLiteral("page %1 × %2 mm").arg(printed.width()).arg(printed.height())));

        const QImage page = thresholded(renderedWithPoppler(path, 1, 300));
        QVERIFY(!page.isNull());
        for (const LabelCode &code : codes) {
            // The code's place is given on the unturned label, so the label's size and orientation
            // are needed to find it on the page. The intersection keeps the region within the
            // image's pixels.
            const QRect region = codeRegionOnPage(code.mm, labelMm, landscape, 300) & page.rect();
            const QString fault = printedCodeFault(page, region, code, landscape);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 at (%2, %3) mm: %4")
                                                     .arg(code.symbology)
                                                     .arg(code.mm.x())
                                                     .arg(code.mm.y())
                                                     .arg(fault)));
        }
    }
};

QEMBRA_TEST_MAIN(TestSystemPrintDialog)
#include "test_system_print_dialog.moc"
