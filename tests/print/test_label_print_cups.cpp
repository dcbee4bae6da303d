#include "helper_print.h"
#include "helper_print_dialog.h"
#include "support/code_reading.h"
#include "support/console_capture.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include "platform/timer_scheduler.h"
#include "print/label_pdf_capture.h"
#include "print/label_print_preview_dialog.h"
#include "print/qt_printing_service.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// "Box A": a Code 128 barcode across the top and a QR code under it, 15 editor pixels per mm.
Json boxA()
{
    return decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
        {"id":"bar","type":"barcode","barcodeType":"code128","content":"BOX-A-128","x":30,"y":30,"width":540,"height":180},
        {"id":"qr","type":"qrcode","qrCodeType":"qr_code","content":"Box A","x":195,"y":240,"width":195,"height":195}]})");
}

// A job printed through the print preview dialog to the queue, the file cups-pdf wrote for it and the
// console lines of the print.
struct PrintedJob {
    QString file;
    std::unique_ptr<ConsoleCapture> console;
};

// Uses the test's own checks: the caller stops when QTest::currentTestFailed().
void printThroughTheDialog(const Json &label, const QString &stem, int copies, PrintedJob &printed)
{
    // The label's name titles the job and the file cups-pdf writes: the process makes it this test's own.
    const QString name = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(stem);
    FakeTimerScheduler timers;
    ScopedProgramTimers scoped(timers);
    auto dialog = shownPreviewDialog(std::make_shared<QtPrintingService>(), timers, label, name);
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedPrinter()->name, QStringLiteral("QembraPdf"));
    QVERIFY(!dialog->hintBar());

    dialog->copiesInput()->selectAll();
    QTest::keyClicks(dialog->copiesInput(), QString::number(copies));
    printed.console = std::make_unique<ConsoleCapture>();
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 60000);
    QVERIFY(printed.console->text().contains("[LabelPrintConfirm] path=directPrintPdf single"));

    // The spooler works on its own time: wait for the job's file, named after the label, and the job's end.
    printed.file = printedJobFile(name, copies);
    QVERIFY2(!printed.file.isEmpty(), "no job file");
    QTRY_COMPARE_WITH_TIMEOUT(completedJobs("QembraPdf", name), 1, 30000);
}

} // namespace

// Prints through the private CUPS daemon of scripts/test-services.sh, whose cups-pdf queue "QembraPdf"
// writes each job as a PDF into the job owner's ~/PDF; skipped when that daemon is not running.
class TestLabelPrintCups : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
    }

    void threeCopiesReachTheQueue()
    {
        PrintedJob printed;
        printThroughTheDialog(boxA(), "box-a", 3, printed);
        if (QTest::currentTestFailed())
            return;
        const QString job = printed.file;
        const ConsoleCapture &console = *printed.console;

        // The page is the label's size, or the logged paper with the label at its printable top-left.
        const QRegularExpressionMatch paper =
            QRegularExpression("onLayout paper w=([\\d.]+) h=([\\d.]+) mLTRB=([\\d.]+),([\\d.]+),([\\d.]+),([\\d.]+) ")
                .match(console.text());
        QVERIFY(paper.hasMatch());
        QTemporaryDir pictures;
        runTool("pdftoppm", {"-r", "300", "-png", job, pictures.filePath("page")});
        const QStringList pages = QDir(pictures.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(pages.size(), 3);
        const QImage first(QDir(pictures.path()).filePath(pages.first()));
        saveScreenshot(first, "print_cups_first_page.png");
        const double pageWidthPt = first.width() * 72.0 / 300;
        const bool labelSized = qAbs(pageWidthPt - 40 * kPt) < 2;
        if (!labelSized)
            QVERIFY(qAbs(pageWidthPt - paper.captured(1).toDouble()) < 2);
        // Where the label lies on the page: the whole page, or fitted into the paper's printable area from
        // its top-left corner.
        const double pxPerPt = 300.0 / 72;
        QRectF label(0, 0, first.width(), first.height());
        if (!labelSized) {
            const double w = paper.captured(1).toDouble(), h = paper.captured(2).toDouble();
            const double left = paper.captured(3).toDouble(), top = paper.captured(4).toDouble();
            const double right = paper.captured(5).toDouble(), bottom = paper.captured(6).toDouble();
            const double fit = std::min((w - left - right) / (40 * kPt), (h - top - bottom) / (30 * kPt));
            label = QRectF(left * pxPerPt, top * pxPerPt, 40 * kPt * fit * pxPerPt, 30 * kPt * fit * pxPerPt);
        }
        QVERIFY(label.adjusted(-2, -2, 2, 2).contains(inkBounds(first)));
        const double pxPerMm = label.width() / 40;
        // On big paper the label is enlarged many times and its pixels blur; the reader is tried at a few
        // usual code sizes.
        const auto codeAt = [&](QRectF mm) {
            mm.adjust(-2, -2, 2, 2); // the label's white around the code is its quiet zone
            const QImage code =
                first.copy(QRectF(label.topLeft() + mm.topLeft() * pxPerMm, mm.size() * pxPerMm).toAlignedRect());
            for (const int width : {800, 400, 200})
                if (const ReadSymbol read = readSymbol(code.scaledToWidth(width, Qt::SmoothTransformation));
                    !read.text.isEmpty())
                    return read.text;
            return QString();
        };
        QCOMPARE(codeAt({2, 2, 36, 12}), QStringLiteral("BOX-A-128"));
        QCOMPARE(codeAt({13, 16, 13, 13}), QStringLiteral("Box A"));
        QFile::remove(job);
    }

    // A 60 × 40 mm label on the queue's A4 paper is enlarged three and a half times, and drawn for that
    // size: its Code 128 still reads on the page rendered at a label printer's 203 dpi.
    void aLabelEnlargedOntoA4KeepsItsCodeReadable()
    {
        const Json label = decodeLabelJson(R"({"width":60.0,"height":40.0,"elements":[
            {"id":"bar","type":"barcode","barcodeType":"code128","content":"QEMBRA-60x40","x":60,"y":60,"width":780,"height":300}]})");
        PrintedJob printed;
        printThroughTheDialog(label, "code-60x40", 3, printed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(printed.console->text().contains(QRegularExpression("onLayout paper w=59[56]\\.\\d+ h=84[12]\\.")));
        QTemporaryDir pictures;
        runTool("pdftoppm", {"-r", "203", "-f", "1", "-l", "1", "-png", printed.file, pictures.filePath("page")});
        const QStringList pages = QDir(pictures.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(pages.size(), 1);
        const QImage page(QDir(pictures.path()).filePath(pages.first()));
        saveScreenshot(page, "print_cups_a4_203dpi.png");
        QCOMPARE(readSymbol(page).text, QStringLiteral("QEMBRA-60x40"));
        QFile::remove(printed.file);
    }
};

QEMBRA_TEST_MAIN(TestLabelPrintCups)
#include "test_label_print_cups.moc"
