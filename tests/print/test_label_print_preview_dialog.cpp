/*
 * Drives the print preview dialog with simulated clicks and keys, then checks its widgets, the
 * pixels of its preview and the calls that reached a recording printing service. Each test sets up
 * that service first (printers, paper, capabilities, outcomes to come), opens a dialog on it and
 * afterwards reads the calls back. A fake timer scheduler is shared by the tests and moves only
 * when a test advances it, while jobs and worker threads run in real time and are waited for. The
 * order of the tests matters, because dismissing the printer hint outlives the dialog that did it.
 */
#include "helper_print.h"
#include "helper_print_dialog.h"
#include "support/main_window.h"
#include "support/painting.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "forms/busy_spinner.h"
#include "forms/fade_dropdown.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "print/label_print_preview_dialog.h"
#include "print/label_print_preview_view.h"
#include "print/label_print_service.h"
#include "print/printer_list_top_hint.h"
#include "print/qb_printer_list_hint.h"
#include "print/recording_printing_service.h"
#include "services/label_file_name.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSemaphore>
#include <QSlider>
#include <QTimer>
#include <QtTest>

namespace {

// The colour the preview paints around the label. The pixel checks below find the label by its
// difference from this exact value, so it has to follow the view's background.
QColor viewGround()
{
    return QColor(0xE4, 0xE9, 0xF0);
}

// Anything that is not exactly the ground counts, so the label's white paper is "ink" as well and
// the bounding box is that of the whole label rather than of its printed elements.
bool isLabelInk(QColor colour)
{
    return colour != viewGround();
}

} // namespace

// Qt Test runs the slots in the order they are declared, so moving a test can change what it
// finds: the settings sandbox and the fake timers are shared by the whole class.
class TestLabelPrintPreviewDialog : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    // Declared before _scoped: members are destroyed in reverse order, so the scope ends while the
    // scheduler it was given still exists.
    FakeTimerScheduler _timers;
    // Optional because the scope starts in initTestCase() and not when the test object is
    // constructed.
    std::optional<ScopedProgramTimers> _scoped;

    // The caller owns the dialog and shares the service with it, so the recorded calls can still
    // be read after the dialog has closed.
    std::unique_ptr<LabelPrintPreviewDialog> open(const std::shared_ptr<RecordingPrintingService> &service,
                                                  const Json &label, const QString &name = "Box A")
    {
        return shownPreviewDialog(service, _timers, label, name);
    }

    // Presses Print and waits for the job to end: the dialog closed, or Print ready again.
    void confirm(LabelPrintPreviewDialog &dialog)
    {
        // Print is disabled as soon as it is pressed, so the wait below cannot pass on the state
        // before the job. A timeout there returns from this helper only; the calling test goes on
        // to its own checks.
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog.isVisible() || dialog.confirmButton()->isEnabled());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before the first dialog opens, so that the dialogs run on the fake timers.
        _scoped.emplace(_timers);
        // The tests compare visible texts such as "Print" and "System print dialog", which hold in
        // English only.
        loadEnglishTranslations();
        // A driver site set in the environment of whoever runs the tests would enable the hint's
        // link, which the first test expects to be disabled.
        qunsetenv("QEMBRA_DRIVER_SITE_URL");
    }

    // Runs first: the closed hint stays closed for the rest of the program.
    void noPrintersShowThePseudoPrinterAndTheHint()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        auto dialog = open(service, labelWithRedTopBand());
        QVERIFY(dialog);
        QCOMPARE(dialog->printers().size(), 1);
        QVERIFY(QbPrinterListHint::isLayoutOnly(dialog->selectedPrinter()));
        QCOMPARE(dialog->printerDropdown()->value(), QStringLiteral("System print dialog"));
        QVERIFY(!dialog->printerSettingsLink()->isEnabled());
        QVERIFY(dialog->hintBar() && dialog->hintBar()->isVisible());
        QVERIFY(!dialog->hintBar()->link()->isEnabled()); // no driver site configured
        const QImage shot = dialog->grab().toImage();
        saveScreenshot(shot, "print_preview_no_printers.png");
        // The hint's light blue band lies right under the title bar.
        QCOMPARE(shot.pixelColor(200, dialog->hintBar()->y() + 3), QColor(0xE8, 0xF2, 0xFE));

        QTest::mouseClick(dialog->hintBar()->closeButton(), Qt::LeftButton);
        // hintBar() turns null on the click itself, without waiting for an event loop turn or a
        // timer.
        QVERIFY(!dialog->hintBar());
        QVERIFY(printerListHintDismissed());
        // The service still has no printers, so the second dialog is in the very situation that
        // showed the hint before; only the stored dismissal keeps it away.
        auto next = open(service, labelWithRedTopBand());
        QVERIFY(QbPrinterListHint::isLayoutOnly(next->selectedPrinter()));
        QVERIFY(!next->hintBar());
    }

    void startsFromTheInitialValues()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // The first round leaves a typed 7 behind in the copies field. The second round fails if a
        // dialog hands its input on to the next one.
        for (int opening = 0; opening < 2; ++opening) {
            auto dialog = open(service, labelWithRedTopBand());
            QCOMPARE(dialog->density(), QStringLiteral("2"));
            QCOMPARE(dialog->speed(), QStringLiteral("2"));
            QCOMPARE(dialog->copiesInput()->text(), QStringLiteral("1"));
            QCOMPARE(dialog->hOffsetInput()->text(), QStringLiteral("0"));
            QCOMPARE(dialog->vOffsetInput()->text(), QStringLiteral("0"));
            QVERIFY(dialog->orientationButton(0)->isChecked());
            QVERIFY(dialog->pageLayoutButton(0)->isChecked());
            QVERIFY(!dialog->customScaleSlider()->isVisible());
            QTest::keyClicks(dialog->copiesInput(), "7");
        }
    }

    // The resolution falls as the longest side of the whole printed width or height grows: 72 mm
    // gets 288 dpi, 100 mm 192, 150 mm 120, 214 mm 96 and 300 mm 72.
    void previewResolution_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("dpi");
        QTest::newRow("60 x 40") << R"({"width":60,"height":40})" << 288.0;
        // The height counts too: with the same 100 mm width but only 30 mm of height, the last row
        // gets 192 dpi instead of 120.
        QTest::newRow("100 x 150") << R"({"width":100,"height":150})" << 120.0;
        // Columns and the gaps between them add up: 3 × 70 + 2 × 2 = 214 mm. A single column of 70
        // mm would get 288 dpi like the 72 mm row.
        QTest::newRow("three columns of 70") << R"({"width":70,"height":30,"columns":3,"columnSpacing":2})" << 96.0;
        QTest::newRow("300 wide") << R"({"width":300,"height":30})" << 72.0;
        // Pins the edge of the finest step: 72 mm itself still belongs to it.
        QTest::newRow("72 exactly") << R"({"width":72,"height":30})" << 288.0;
        QTest::newRow("100 long") << R"({"width":100,"height":30})" << 192.0;
    }

    void previewResolution()
    {
        QFETCH(QString, label);
        QFETCH(double, dpi);
        QCOMPARE(previewDpiForLabelData(decodeLabelJson(label.toStdString())), dpi);
    }

    void zoomStopsAtItsLimits()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        auto dialog = open(service, labelWithRedTopBand());
        // More clicks than the limit takes, so the surplus ones show that the scale stays put once
        // it is reached.
        for (int step = 0; step < 20; ++step)
            QTest::mouseClick(dialog->zoomInButton(), Qt::LeftButton);
        QCOMPARE(previewScale(dialog->previewView()->previewTransform()), 4.0);
        // The layout keeps the zoom; the orientation resets it.
        QTest::mouseClick(dialog->pageLayoutButton(1), Qt::LeftButton);
        QCOMPARE(previewScale(dialog->previewView()->previewTransform()), 4.0);
        QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        // Turning the label drops the pan along with the zoom, so the whole transform is the
        // identity again and the zooming out below starts from a scale of 1.
        QCOMPARE(dialog->previewView()->previewTransform(), QTransform());
        for (int step = 0; step < 20; ++step)
            QTest::mouseClick(dialog->zoomOutButton(), Qt::LeftButton);
        QCOMPARE(previewScale(dialog->previewView()->previewTransform()), 0.25);
        QTest::mouseClick(dialog->zoomResetButton(), Qt::LeftButton);
        QCOMPARE(dialog->previewView()->previewTransform(), QTransform());
    }

    // The zoom has to scale about the contents' own origin and leave the pan alone. With a pan of
    // (30, 40) and a factor of 2, the point (10, 0) lands at 30 + 2 × 10 = 50. Applied in the
    // other order, the pan would double as well and the origin would jump to (60, 80).
    void zoomKeepsTheContentsTopLeft()
    {
        const QTransform panned = QTransform::fromTranslate(30, 40);
        const QTransform zoomed = previewZoomed(panned, 2);
        QCOMPARE(zoomed.map(QPointF(0, 0)), QPointF(30, 40));
        QCOMPARE(zoomed.map(QPointF(10, 0)), QPointF(50, 40));
    }

    void previewScreenshots()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        auto dialog = open(service, labelWithRedTopBand());
        QVERIFY(!dialog->hintBar());

        QImage portrait = dialog->previewView()->grab().toImage();
        saveScreenshot(dialog->grab().toImage(), "print_preview_portrait.png");
        const QRect label = boundingBoxOf(portrait, isLabelInk);
        const QRect band = boundingBoxOf(portrait, [](QColor c) { return isRed(c); });
        // Guards the comparisons below: a preview showing nothing but the ground gives an empty
        // box.
        QVERIFY(!label.isEmpty());
        // 40 x 30 mm, wider than tall, the band along its top.
        QVERIFY(label.width() > label.height());
        // A few pixels of tolerance here and below absorb the rounding and smoothing of edges in
        // the scaled picture.
        QVERIFY(qAbs(band.top() - label.top()) <= 2);
        QVERIFY(qAbs(band.width() - label.width()) <= 3);

        QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        const QImage landscape = dialog->previewView()->grab().toImage();
        saveScreenshot(dialog->grab().toImage(), "print_preview_landscape.png");
        // The 40 x 30 mm label now stands 30 mm wide and 40 mm tall.
        const QRect turned = boundingBoxOf(landscape, isLabelInk);
        QVERIFY(turned.height() > turned.width());
        // A quarter turn clockwise, like the printed page: the label's top band along the right edge.
        const QRect rightStrip(turned.right() - turned.width() / 12, turned.top() + 2, turned.width() / 12,
                               turned.height() - 4);
        // Both strips are a twelfth of the label's width and are sampled at their centres. On a
        // label 300 pixels wide that is about 12 pixels in from the edge, clear of the smoothed
        // border but still inside the band.
        const QRect leftStrip(turned.left() + 1, turned.top() + 2, turned.width() / 12, turned.height() - 4);
        QVERIFY(isRed(landscape.pixelColor(rightStrip.center())));
        QVERIFY(!isRed(landscape.pixelColor(leftStrip.center())));

        // Back to portrait first: the measurements that follow expect the band along the top.
        QTest::mouseClick(dialog->orientationButton(0), Qt::LeftButton);
        QTest::mouseClick(dialog->pageLayoutButton(1), Qt::LeftButton);
        QVERIFY(dialog->customScaleSlider()->isVisible());
        // The middle square of the strip, below the band's rows.
        const auto middleSquare = [](const QImage &shot, const QRect &strip) {
            // Cutting off the top fifth removes the red band, so the square is the only red left.
            // The box is relative to the cropped strip, and two results compare only because the
            // strip is later checked to be the same in both pictures.
            return boundingBoxOf(shot.copy(strip.adjusted(0, strip.height() / 5, 0, 0)), isRed);
        };
        // Measured before the slider moves, as the reference for the enlarged picture.
        const QImage atOne = dialog->previewView()->grab().toImage();
        const QRect stripAtOne = boundingBoxOf(atOne, isLabelInk);
        const QRect dotAtOne = middleSquare(atOne, stripAtOne);
        dialog->customScaleSlider()->setFocus();
        // End takes a slider to its maximum, which the doubled square below shows to be a scale of
        // 2.
        QTest::keyClick(dialog->customScaleSlider(), Qt::Key_End);
        QCOMPARE(dialog->customScaleSlider()->value(), dialog->customScaleSlider()->maximum());
        const QImage custom = dialog->previewView()->grab().toImage();
        saveScreenshot(dialog->grab().toImage(), "print_preview_custom_2.png");
        const QRect strip = boundingBoxOf(custom, isLabelInk);
        QCOMPARE(strip, stripAtOne); // the strip and its background keep their size
        // A corner inside the strip is still white: enlarging the contents leaves no ground
        // showing through.
        QVERIFY(coloursClose(custom.pixelColor(strip.left() + 3, strip.bottom() - 3), Qt::white));
        // The square doubles about the strip's centre; the band is pushed out of the strip.
        const QRect dot = middleSquare(custom, strip);
        // A square 40 pixels wide at first may come out between 77 and 83 pixels.
        QVERIFY2(qAbs(dot.width() - 2 * dotAtOne.width()) <= 3,
                 qPrintable(QString("%1 vs %2").arg(dot.width()).arg(dotAtOne.width())));
        QVERIFY(qAbs(dot.center().x() - dotAtOne.center().x()) <= 2);
        // Keeps only the top eighth of the strip: with a height of 320 the bottom moves up by 280
        // and 40 rows remain. At twice the size, what lay in the outer quarter of the height is
        // beyond the edge, so no red may be left there.
        QVERIFY(boundingBoxOf(custom.copy(strip.adjusted(0, 0, 0, -strip.height() * 7 / 8)), isRed).isEmpty());
    }

    // The preview lies as the job lies on the chosen printer's paper: upright on paper of the label's own size, turned
    // like the job elsewhere, and on the job's own page where the printer reports no paper. The job printed on that
    // paper lies the same way.
    void previewLiesAsTheJobOnThePaper_data()
    {
        QTest::addColumn<QSizeF>("paperMm"); // empty: the printer reports no paper
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("lie");
        // The one case where pressing landscape turns nothing: the paper already has the label's
        // size and direction.
        QTest::newRow("label's size, landscape") << QSizeF(40, 30) << true << "upright";
        QTest::newRow("label's size, portrait") << QSizeF(40, 30) << false << "upright";
        QTest::newRow("label's size turned, landscape") << QSizeF(30, 40) << true << "turned";
        QTest::newRow("A4, landscape") << QSizeF(210, 297) << true << "turned";
        QTest::newRow("A4, portrait") << QSizeF(210, 297) << false << "upright";
        QTest::newRow("no paper, landscape") << QSizeF() << true << "turned";
    }

    // The same helper judges the preview and the recorded PDF, so each row fails if either of them
    // lies differently from the expected value or from the other.
    void previewLiesAsTheJobOnThePaper()
    {
        QFETCH(QSizeF, paperMm);
        QFETCH(bool, landscape);
        QFETCH(QString, lie);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Label Printer")};
        // Without a paper the service's field stays as it was, which stands for a printer that
        // reports none. The sizes go from millimetres to points.
        if (!paperMm.isEmpty())
            service->paper = PdfPageFormat{paperMm.width() * kPt, paperMm.height() * kPt, {}};
        auto dialog = open(service, labelWithRedTopBand());
        if (landscape)
            QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        // The paper is looked up after the dialog opens. A picture taken earlier could show the
        // label as it lies before the paper is known.
        QTRY_VERIFY(!dialog->paperLoading());
        const QImage preview = dialog->previewView()->grab().toImage();
        saveScreenshot(preview, QStringLiteral("print_preview_paper_%1.png").arg(QTest::currentDataTag()));
        QCOMPARE(redBandLabelLie(preview), lie);

        confirm(*dialog);
        const QList<RecordingPrintingService::Call> printed = service->callsOf("directPrintPdf");
        QCOMPARE(printed.size(), 1);
        QCOMPARE(redBandLabelLie(renderPdfPage(printed.first().pdf, 0, 100)), lie);
    }

    void aDoublePressPrintsOnce()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // One failure is queued. The second print below succeeds, so a print made after the list
        // is used up counts as successful.
        service->outcomes = {false};
        auto dialog = open(service, labelWithRedTopBand());
        // Several presses in a row before the event loop can finish the job; the count of calls
        // below shows that one of them got through.
        QTest::mouseDClick(dialog->confirmButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Until the job ends Print turns in place of its text and takes no press.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->confirmButton()->text().isEmpty());
        QVERIFY(dialog->confirmButton()->findChild<BusySpinner *>()->isVisible());
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Print"));
        QVERIFY(!dialog->confirmButton()->findChild<BusySpinner *>()->isVisible());
        QCOMPARE(service->callsOf("directPrintPdf").size(), 1);
        // A failed print leaves the dialog open with its settings and the button ready again.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->confirmButton()->isEnabled());
        confirm(*dialog);
        QCOMPARE(service->callsOf("directPrintPdf").size(), 2);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void singleCopiesCloseOnlyWhenAllSucceed()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // Without raster support each copy goes out as a call of its own, so the outcomes below
        // apply copy by copy.
        service->reportedCapabilities.canRaster = false;
        service->outcomes = {true, false, true, true, true};
        auto dialog = open(service, labelWithRedTopBand());
        dialog->copiesInput()->selectAll();
        QTest::keyClicks(dialog->copiesInput(), "5");
        confirm(*dialog);
        // The second copy fails, yet the remaining three are still sent: five calls, not two.
        QCOMPARE(service->callsOf("directPrintPdf").size(), 5);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->copiesInput()->text(), QStringLiteral("5"));
        confirm(*dialog);
        // Printing again sends all five copies anew, including the four that had succeeded, which
        // makes 5 + 5 = 10 calls.
        QCOMPARE(service->callsOf("directPrintPdf").size(), 10);
        QVERIFY(!dialog->isVisible());
    }

    void fewerThanOneCopyIsRefusedInTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("0") << "0";
        QTest::newRow("-3") << "-3";
    }

    // Copies below one typed and Enter: the field takes one copy back and says so, and one copy is printed.
    void fewerThanOneCopyIsRefusedInTheField()
    {
        QFETCH(QString, typed);
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // Makes the number of calls equal to the number of copies, so one call proves one copy.
        service->reportedCapabilities.canRaster = false;
        auto dialog = open(service, labelWithRedTopBand());
        dialog->copiesInput()->setFocus();
        dialog->copiesInput()->selectAll();
        QTest::keyClicks(dialog->copiesInput(), typed);
        // Return corrects the field and starts the print as well, so the test waits for the job
        // below without pressing Print.
        QTest::keyClick(dialog->copiesInput(), Qt::Key_Return);
        QCOMPARE(dialog->copiesInput()->text(), QStringLiteral("1"));
        auto *toast = dialog->findChild<Toast *>();
        QVERIFY(toast);
        QCOMPARE(toast->text(), QStringLiteral("At least one copy is printed"));
        QTRY_VERIFY(!dialog->isVisible() || dialog->confirmButton()->isEnabled());
        QCOMPARE(service->callsOf("directPrintPdf").size(), 1);
    }

    void aCancelledSystemDialogKeepsTheDialog()
    {
        const auto service =
            std::make_shared<RecordingPrintingService>(); // no printers: the pseudo printer and the system dialog
        service->outcomes = {false};
        auto dialog = open(service, labelWithRedTopBand());
        confirm(*dialog);
        // With the pseudo printer chosen the job goes through layoutPdf, and its false outcome
        // plays the user cancelling the system dialog.
        QCOMPARE(service->callsOf("layoutPdf").size(), 1);
        QVERIFY(dialog->isVisible());
    }

    void aPathIsSharedAsABareName()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        // This printer's name sends the job to sharePdf instead of a direct print.
        service->printers = {printerNamed("Microsoft Print to PDF")};
        auto dialog = open(service, labelWithRedTopBand(), "../x");
        confirm(*dialog);
        const QList<RecordingPrintingService::Call> shared = service->callsOf("sharePdf");
        QCOMPARE(shared.size(), 1);
        // The name handed on goes through the same cleaning as a saved file's name, so the "../"
        // of the label's name does not reach the service as a path.
        QCOMPARE(shared.first().name, labelFileBaseName("../x") + ".pdf");
        QVERIFY(!dialog->isVisible());
    }

    // The preview opens at once and its PDF and pages are built on a worker, a spinner turning in the preview's
    // place: the window's thread runs meanwhile, and Escape closes the preview before the build ends. A label whose
    // keys cannot be read opens none and reaches the caller.
    void openPrintPreviewBuildsThePreviewOnAWorker()
    {
        QWidget window;
        window.resize(900, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        // A handshake with the worker: it releases rendering once it has reached the rasterising,
        // then blocks on letGo until the test allows it to go on. This holds the build halfway for
        // as long as the checks need.
        QSemaphore rendering;
        QSemaphore letGo;
        service->whileRasterising = [&] {
            rendering.release();
            letGo.acquire();
        };
        // Two levels on purpose: the outer one is empty until the callback has run, the inner one
        // is empty when the preview ended without a failure. So "outcome && !*outcome" means
        // called, and with no failure.
        std::optional<std::optional<LabelFailureMessage>> outcome;
        const auto done = [&outcome](std::optional<LabelFailureMessage> failure) { outcome = failure; };

        // A map whose elements are not a list cannot be built: no preview opens, the failure reaches the caller.
        Json broken = labelWithRedTopBand();
        broken["elements"] = "not a list";
        LabelPrintService::openPrintPreview(&window, broken, "Broken", done, service);
        // Checked without waiting: the failure is reported before openPrintPreview() returns.
        QVERIFY(outcome && *outcome);
        QVERIFY(!window.findChild<LabelPrintPreviewDialog *>());

        outcome.reset();
        Json label = labelWithRedTopBand();
        // An offset that must not show in the preview; the page size checked at the end stays 40 x
        // 30 mm.
        label["hOffset"] = 3.0;
        LabelPrintService::openPrintPreview(&window, label, "Box A", done, service);
        auto *dialog = window.findChild<LabelPrintPreviewDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // Runs the fake timers that are already due; without a call like this they stand still,
        // however long the test waits.
        _timers.advance(0);
        QVERIFY(dialog->previewLoading());
        QVERIFY(dialog->previewView()->loadingSpinner()->isVisible());
        // The worker renders the pages while the window's thread goes on (the capture's pictures are loaded there):
        // a timer of its own fires meanwhile.
        const auto letGoAnyway = qScopeGuard([&] { letGo.release(); });
        // A failed check returns from the test, and the guard above then frees the worker, which
        // would otherwise stay blocked on letGo. The guard is declared after the semaphores, so it
        // runs before they are destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(rendering.available() > 0, 30'000);
        bool answered = false;
        QTimer::singleShot(0, &window, [&answered] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(dialog->previewLoading());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(outcome && !*outcome);
        // Escape reports the outcome at once, but the dialog object goes away later, from the
        // event loop.
        QTRY_VERIFY(!window.findChild<LabelPrintPreviewDialog *>());
        // The worker goes on to its end, its result dropped; every later render goes straight through.
        letGo.release(1000);

        // Left to finish, the preview shows the label's own page, built without the offsets.
        outcome.reset();
        LabelPrintService::openPrintPreview(&window, label, "Box A", done, service);
        dialog = window.findChild<LabelPrintPreviewDialog *>();
        QVERIFY(dialog);
        _timers.advance(0);
        QTRY_VERIFY(!dialog->previewLoading());
        QVERIFY(!dialog->previewView()->loadingSpinner()->isVisible());
        QTRY_COMPARE(dialog->printers().size(), 1); // listed on a worker thread
        const QList<RecordingPrintingService::Call> rendered = service->callsOf("rasterisePdf");
        // One render from the preview closed early and one from this preview; the broken label got
        // as far as none.
        QCOMPARE(rendered.size(), 2);
        QCOMPARE(rendered.last().dpi, 288.0);
        QVERIFY(sameWholePoints(pdfPageSizes(rendered.last().pdf).first(), QSizeF(40 * kPt, 30 * kPt)));
        // The callback belongs to the end of the preview, not to the end of its build: it stays
        // silent until the dialog is closed.
        QVERIFY(!outcome);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(outcome && !*outcome);
    }

    void closingDoesNotPrint()
    {
        const auto service = std::make_shared<RecordingPrintingService>();
        service->printers = {printerNamed("Office Laser")};
        auto dialog = open(service, labelWithRedTopBand());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        // Rejected is how a caller tells a closed dialog from a printed one, which ends as
        // Accepted.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(service->callsOf("directPrintPdf").isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so moc's output for it has to be included
// here, after the class.
QEMBRA_TEST_MAIN(TestLabelPrintPreviewDialog)
#include "test_label_print_preview_dialog.moc"
