#include "support/code_reading.h"
#include "support/cups_raster.h"
#include "support/dropdown_picking.h"
#include "support/drop_urls.h"
#include "support/main_window.h"
#include "support/painting.h"
#include "support/printed_codes.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include "app/qb_desktop_home_page.h"
#include "editor/qb_label_page.h"
#include "forms/fade_dropdown.h"
#include "home/home_page.h"
#include "image_print/image_print_home_content.h"
#include "model/home_provider.h"
#include "print/label_pdf_capture.h"
#include "print/label_print_preview_dialog.h"

#include <QAbstractButton>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr double kPt = 72.0 / 25.4;

// A code on a label: its content and the box it is drawn in, in mm from the label's top-left corner.
struct Code {
    const char *type; // "barcode" or "qrcode"
    QString text;
    QRectF mm;
};

// A Code 128 across the top and a QR code under it, without captions, 15 editor pixels a millimetre, laid out for each
// size. The bars are at least three dots of a 203 dpi printer wide, as a label printer needs them.
QList<Code> codesOf(const QSizeF &labelMm)
{
    const double w = labelMm.width(), h = labelMm.height();
    const double side = std::min(w, h) * 0.4;
    return {{"barcode", QStringLiteral("QB-%1").arg(w), QRectF(2, 2, w - 5, h * 0.37)},
            {"qrcode", QStringLiteral("Qembra %1 x %2").arg(w).arg(h), QRectF((w - side) / 2, h * 0.5, side, side)}};
}

Json labelOf(const QSizeF &labelMm, int columns)
{
    Json label = Json::object();
    label["width"] = labelMm.width();
    label["height"] = labelMm.height();
    label["columns"] = columns;
    label["elements"] = Json::array();
    for (const Code &code : codesOf(labelMm))
        label["elements"].push_back(labelCodeElement(
            code.text, {QByteArray(code.type) == "barcode" ? "code128" : "qr_code", code.text, code.mm}));
    return label;
}

// The page as a printhead of `dpi` sees it: each dot the mean of the area it covers (rendered three times finer).
QImage dots(const QString &pdf, int page, int dpi)
{
    const QImage fine = renderedWithPoppler(pdf, page, 3 * dpi);
    QImage coarse(fine.width() / 3, fine.height() / 3, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x) {
            int sum = 0;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    sum += qGray(fine.pixel(3 * x + dx, 3 * y + dy));
            coarse.setPixel(x, y, qRgb(sum / 9, sum / 9, sum / 9));
        }
    return coarse;
}

// The box of the dark pixels (darker than mid-grey, so that the blur of a resampled edge counts half) inside `mm`
// of a picture of `pxPerMm`, in mm.
QRectF darkBoxMm(const QImage &picture, double pxPerMm, const QRectF &mm)
{
    const QRect region = QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm).toAlignedRect() & picture.rect();
    QRect dark;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128 && qAlpha(picture.pixel(x, y)) >= 128)
                dark |= QRect(x, y, 1, 1);
    return dark.isEmpty() ? QRectF() : QRectF(QPointF(dark.topLeft()) / pxPerMm, QSizeF(dark.size()) / pxPerMm);
}

bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
           && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString text(const QRectF &r)
{
    return QStringLiteral("(%1, %2) %3 × %4 mm").arg(r.x(), 0, 'f', 3).arg(r.y(), 0, 'f', 3).arg(r.width(), 0, 'f', 3)
        .arg(r.height(), 0, 'f', 3);
}

// What the user chooses in the print preview.
struct PrintChoice {
    QString queue;
    bool landscape = false;
    int copies = 1;
    QPointF offsetMm = {};
};

// Where each code (every column's) lies on a picture of the label strip of `pxPerMm`, in mm, the search for
// each starting from where the label puts it (`place` maps label mm to picture mm).
QList<QRectF> codeBoxes(const QImage &picture, double pxPerMm, const QSizeF &labelMm, int columns,
                        const std::function<QRectF(const QRectF &)> &place)
{
    QList<QRectF> boxes;
    for (int column = 0; column < columns; ++column)
        for (const Code &code : codesOf(labelMm)) {
            const QRectF around = place(code.mm.translated(column * (labelMm.width() + 2), 0));
            const double pad = 2 * around.width() / code.mm.width();
            boxes.append(darkBoxMm(picture, pxPerMm, around.adjusted(-pad, -pad, pad, pad)));
        }
    return boxes;
}

// The size of the one paper a test queue's PPD declares, in points; none for a printer of custom sizes only.
std::optional<QSizeF> ppdPaperPoints(const QString &ppd)
{
    QFile file(ppd);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression paper(QStringLiteral(R"re(\*PaperDimension [^:]*: "([\d.]+) ([\d.]+)")re"));
    const QRegularExpressionMatch found = paper.match(QString::fromUtf8(file.readAll()));
    if (!found.hasMatch())
        return std::nullopt;
    return QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble());
}

QPointF centre(const QRectF &box)
{
    return box.center();
}

// The dots within `region` of a grey page that are neither black nor white: the picture was smoothed over the dots
// instead of laid on them, and a printhead's threshold moves the edges there.
int greyDots(const QImage &page, const QRect &region)
{
    int grey = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            grey += qGray(page.pixel(x, y)) > 16 && qGray(page.pixel(x, y)) < 239;
    return grey;
}

} // namespace

// Labels and pictures printed from the main window on the private CUPS daemon's queues that act like label printers:
// each queue's PPD offers one medium (or one roll width), and every job must come out on that medium, with the
// label at its own size wherever the paper is the label's size. Labels go through Ctrl+P, the print preview and
// its Print button; every code is read back from the printed PDF at a label printer's 203 dpi and measured at
// 600 dpi against the export at 1:1. Pictures go through the image print screen. Skipped when the daemon is not
// running (scripts/test-services.sh start).
class TestPrinterPaper : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;

    // Prints the label as a new tab through the preview; the PDF that cups-pdf wrote for the job.
    QString printFromTheMainWindow(const Json &label, const QString &name, const PrintChoice &choice)
    {
        // The title names the job and so the file cups-pdf writes.
        const QString title =
            QStringLiteral("paper-%1-%2").arg(QCoreApplication::applicationPid()).arg(QString(name).replace(' ', '-'));
        const QString id = homePageViewModelProvider().read()->addPage(label, title);
        const auto closeTab = qScopeGuard([&] { homePageViewModelProvider().read()->removePage(id); });
        if (!QTest::qWaitFor([&] { return _window->pageOf(id) && _window->pageOf(id)->isVisible(); }))
            return {};
        QTest::keyClick(_window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        LabelPrintPreviewDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                return (dialog = _window->findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible()
                       && !dialog->printersLoading();
            }, 30'000))
            return {};
        pickFromDropdown(dialog->printerDropdown(), choice.queue);
        if (!dialog->selectedPrinter() || dialog->selectedPrinter()->name != choice.queue)
            return {};
        if (choice.landscape)
            QTest::mouseClick(dialog->orientationButton(1), Qt::LeftButton);
        const auto type = [](QLineEdit *field, const QString &value) {
            field->selectAll();
            QTest::keyClicks(field, value);
        };
        type(dialog->copiesInput(), QString::number(choice.copies));
        type(dialog->hOffsetInput(), QString::number(choice.offsetMm.x()));
        type(dialog->vOffsetInput(), QString::number(choice.offsetMm.y()));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !_window->findChild<LabelPrintPreviewDialog *>(); }, 120'000))
            return {};
        return printedJobFile(title, choice.copies);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        loadEnglishTranslations();
        // An A4 page seen three dots a printer dot at 203 dpi is a picture of 36 megapixels.
        QImageReader::setAllocationLimit(512);
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void printsOnThePrintersOwnPaper_data()
    {
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QSizeF>("pageMm");
        QTest::addColumn<double>("scale"); // of the label on the page

        const QSizeF l40(40, 30);
        QTest::newRow("40x30 portrait") << l40 << 1 << "QembraLabel40x30" << false << 1 << l40 << 1.0;
        QTest::newRow("40x30 landscape") << l40 << 1 << "QembraLabel40x30" << true << 1 << l40 << 1.0;
        QTest::newRow("40x30 portrait 50") << l40 << 1 << "QembraLabel40x30" << false << 50 << l40 << 1.0;
        QTest::newRow("40x30 landscape 50") << l40 << 1 << "QembraLabel40x30" << true << 50 << l40 << 1.0;
        QTest::newRow("60x40") << QSizeF(60, 40) << 1 << "QembraLabel60x40" << false << 1 << QSizeF(60, 40) << 1.0;
        QTest::newRow("100x150") << QSizeF(100, 150) << 1 << "QembraLabel100x150" << false << 1 << QSizeF(100, 150)
                                 << 1.0;
        QTest::newRow("two columns on a strip") << l40 << 2 << "QembraStrip82x30" << false << 1 << QSizeF(82, 30)
                                                << 1.0;
        // A roll cut at any length (its driver starts on 300 mm): every page is the label's own length in the
        // orientation printed, whatever its width, the label at its own size; a landscape label as wide as the roll
        // prints upright on it.
        const QSizeF l56(56, 30);
        QTest::newRow("56x30 on the any-length roll") << l56 << 1 << "QembraRoll56" << false << 3 << l56 << 1.0;
        QTest::newRow("56x30 landscape on the any-length roll") << l56 << 1 << "QembraRoll56" << true << 1 << l56 << 1.0;
        QTest::newRow("30x56 on the any-length roll")
            << QSizeF(30, 56) << 1 << "QembraRoll56" << false << 2 << QSizeF(56, 56) << 1.0;
        // Printers finer than 300 dpi, each getting the picture at its own resolution.
        QTest::newRow("60x40 at 360 dpi") << QSizeF(60, 40) << 1 << "QembraFine60x40" << false << 1 << QSizeF(60, 40)
                                          << 1.0;
        QTest::newRow("100x150 at 600 dpi") << QSizeF(100, 150) << 1 << "QembraFine100x150" << false << 1
                                            << QSizeF(100, 150) << 1.0;
        // A printer of custom sizes only: each page is the label's own.
        QTest::newRow("60x40 on custom sizes only") << QSizeF(60, 40) << 1 << "QembraCustom300" << false << 1
                                                   << QSizeF(60, 40) << 1.0;
        // A4 as cups-pdf's own PPD gives it (595 × 842 points, no margins): the label as large as fits.
        QTest::newRow("40x30 on A4") << l40 << 1 << "QembraPdf" << false << 1 << QSizeF(595 / kPt, 842 / kPt)
                                     << 595.0 / (40 * kPt);
    }

    void printsOnThePrintersOwnPaper()
    {
        QFETCH(QSizeF, labelMm);
        QFETCH(int, columns);
        QFETCH(QString, queue);
        QFETCH(bool, landscape);
        QFETCH(int, copies);
        QFETCH(QSizeF, pageMm);
        QFETCH(double, scale);

        const Json label = labelOf(labelMm, columns);
        const QString job = printFromTheMainWindow(label, QTest::currentDataTag(), {queue, landscape, copies});
        QVERIFY2(!job.isEmpty(), "no job file of the right page count");
        QPdfDocument document;
        QCOMPARE(document.load(job), QPdfDocument::Error::None);
        for (const int page : {0, copies - 1}) {
            const QSizeF printed = document.pagePointSize(page) / kPt;
            QVERIFY2(std::abs(printed.width() - pageMm.width()) <= 0.05
                         && std::abs(printed.height() - pageMm.height()) <= 0.05,
                     qPrintable(QStringLiteral("page %1 × %2 mm").arg(printed.width()).arg(printed.height())));
        }

        // Where the export at 1:1 puts each code, scaled with the label.
        const QImage exported = buildLabelImage(label);
        const double exportPxPerMm = exported.width() / (columns * labelMm.width() + (columns - 1) * 2);
        const QList<QRectF> exportBoxes =
            codeBoxes(exported, exportPxPerMm, labelMm, columns, [](const QRectF &mm) { return mm; });
        const auto scaled = [scale](const QRectF &mm) { return QRectF(mm.topLeft() * scale, mm.size() * scale); };
        // Fine enough to measure a tenth of a millimetre of the label at any scale.
        const int fineDpi = qRound(600 / std::max(1.0, scale));
        const QList<Code> codes = codesOf(labelMm);
        for (const int page : {1, copies}) {
            const QImage fine = renderedWithPoppler(job, page, fineDpi);
            const QImage coarse = dots(job, page, 203);
            QVERIFY(!fine.isNull() && !coarse.isNull());
            if (page == 1)
                fine.save(QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(job).baseName() + ".png"));
            const QList<QRectF> printedBoxes = codeBoxes(fine, fineDpi / 25.4, labelMm, columns, scaled);
            for (int i = 0; i < printedBoxes.size(); ++i) {
                const Code &code = codes[i % codes.size()];
                const QRectF expected = scaled(exportBoxes[i]);
                // Printed modules are whole dots: a symbol may be narrower than the export's, by less than a
                // module each way, about the same centre; bars keep their height. Each edge lies on a dot.
                const double tolerance = 0.1 * std::max(1.0, scale) + 25.4 / 203;
                const QPointF off = centre(printedBoxes[i]) - centre(expected);
                QVERIFY2(std::abs(off.x()) <= tolerance && std::abs(off.y()) <= tolerance
                             && expected.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(printedBoxes[i])
                             && printedBoxes[i].width() >= expected.width() * 0.6,
                         qPrintable(code.text + ": printed " + text(printedBoxes[i]) + ", expected " + text(expected)));
                if (QByteArray(code.type) == "barcode")
                    QVERIFY2(std::abs(printedBoxes[i].height() - expected.height()) <= tolerance,
                             qPrintable(code.text + ": printed " + text(printedBoxes[i]) + ", expected " + text(expected)));
                const double coarsePxPerMm = 203 / 25.4;
                const QRectF around = printedBoxes[i].adjusted(-2, -2, 2, 2);
                const QRect region = QRectF(around.topLeft() * coarsePxPerMm, around.size() * coarsePxPerMm).toAlignedRect();
                QCOMPARE(readSymbol(coarse, region).text, code.text);
                QCOMPARE(readSymbol(thresholded(coarse), region).text, code.text);
            }
        }
        QFile::remove(job);
    }

    // A thermal printer prints whole dots: every code printed to a label queue, upright or turned by the job, is the
    // encoder's modules laid on the queue's dots, each module the same square of whole dots, without a grey dot, and
    // reads from the page seen at the queue's dots, black or white. The queues' PPDs name their sizes as PWG does or as they like, give
    // them in whole points or with two or three decimals, come from colour or grey devices and take sizes of their
    // own or not; the codes cover the label from corner to corner.
    void printedCodesSitOnThePrintersDots_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("wide");
        for (const bool wide : {false, true}) {
            const char *boxes = wide ? "wide" : "narrow";
            QTest::addRow("203 dpi upright %s", boxes)
                << "QembraLabel40x30" << 203 << QSizeF(40, 30) << 1 << false << wide;
            QTest::addRow("203 dpi turned %s", boxes)
                << "QembraLabel40x30" << 203 << QSizeF(30, 40) << 1 << true << wide;
            QTest::addRow("300 dpi upright %s", boxes)
                << "QembraLabel60x40" << 300 << QSizeF(60, 40) << 1 << false << wide;
            QTest::addRow("300 dpi turned %s", boxes)
                << "QembraLabel60x40" << 300 << QSizeF(40, 60) << 1 << true << wide;
            // Sizes named as the maker likes, given to two decimals, on colour devices; the strip holds one label
            // or two columns.
            QTest::addRow("100x150 %s", boxes) << "QembraLabel100x150" << 203 << QSizeF(100, 150) << 1 << false << wide;
            QTest::addRow(wide ? "strip of two %s" : "strip of one %s", boxes)
                << "QembraStrip82x30" << 203 << (wide ? QSizeF(40, 30) : QSizeF(82, 30)) << (wide ? 2 : 1) << false
                << wide;
            // PWG's names, in whole points on a grey device, to three decimals on a colour one taking any size.
            QTest::addRow("PWG whole points grey %s", boxes)
                << "QembraPwg100x150" << 203 << QSizeF(100, 150) << 1 << false << wide;
            QTest::addRow("PWG three decimals any size %s", boxes)
                << "QembraPwg60x40" << 300 << QSizeF(60, 40) << 1 << false << wide;
            QTest::addRow("three decimals grey any size turned %s", boxes)
                << "QembraGrey100x150" << 300 << QSizeF(150, 100) << 1 << true << wide;
            QTest::addRow("whole points any size %s", boxes)
                << "QembraPoints50x30" << 203 << QSizeF(50, 30) << 1 << false << wide;
            // A finer printer: a picture of fewer pixels than dots, enlarged less than four times, would be smoothed
            // by Poppler, greying every bar's edges. (cups-pdf's Ghostscript brings pictures finer than 450 dpi down
            // to 300: the 600 dpi queue's job is read through CUPS's raster filters instead.)
            QTest::addRow("360 dpi %s", boxes) << "QembraFine60x40" << 360 << QSizeF(60, 40) << 1 << false << wide;
        }
    }

    void printedCodesSitOnThePrintersDots()
    {
        QFETCH(QString, queue);
        QFETCH(int, dpi);
        QFETCH(QSizeF, labelMm);
        QFETCH(int, columns);
        QFETCH(bool, landscape);
        QFETCH(bool, wide);
        const QList<LabelCode> codes = symbologySweepsOver(labelMm, wide);
        const QString job = printFromTheMainWindow(labelOfCodes(labelMm, codes, columns), QTest::currentDataTag(),
                                                   {queue, landscape, 1});
        QVERIFY2(!job.isEmpty(), "no job file");
        const QImage seen = renderedWithPoppler(job, 1, dpi);
        QVERIFY(!seen.isNull());
        const QImage page = thresholded(seen);
        page.save(QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(job).baseName() + ".png"));
        for (int column = 0; column < columns; ++column)
            for (const LabelCode &code : codes) {
                const QRectF mm = code.mm.translated(column * (labelMm.width() + 2), 0);
                const QRect region = codeRegionOnPage(mm, labelMm, landscape, dpi) & page.rect();
                const int grey = greyDots(seen, region);
                QVERIFY2(grey == 0, qPrintable(QStringLiteral("%1 at (%2, %3) mm: %4 grey dots")
                                                   .arg(code.symbology)
                                                   .arg(mm.x())
                                                   .arg(mm.y())
                                                   .arg(grey)));
                const QString fault = printedCodeFault(page, region, code, landscape);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 at (%2, %3) mm: %4")
                                                         .arg(code.symbology)
                                                         .arg(mm.x())
                                                         .arg(mm.y())
                                                         .arg(fault)));
            }
        QFile::remove(job);
    }

    // Two columns across a roll cut at any length: each page is the strip's length, the columns side by side, and
    // every column's codes read at the roll's dots (their codes, whole dots of 203 dpi, are narrower than their boxes).
    void columnsOnTheAnyLengthRollAreCutAtTheirLength()
    {
        const QSizeF labelMm(27, 30);
        const QString job = printFromTheMainWindow(labelOf(labelMm, 2), QStringLiteral("roll-columns"),
                                                   {"QembraRoll56", false, 2});
        QVERIFY2(!job.isEmpty(), "no job file of two pages");
        QPdfDocument document;
        QCOMPARE(document.load(job), QPdfDocument::Error::None);
        for (int page = 0; page < 2; ++page) {
            const QSizeF printed = document.pagePointSize(page) / kPt;
            QVERIFY2(std::abs(printed.width() - 56) <= 0.05 && std::abs(printed.height() - 30) <= 0.05,
                     qPrintable(QStringLiteral("page %1 × %2 mm").arg(printed.width()).arg(printed.height())));
        }
        const QImage coarse = dots(job, 2, 203);
        const double dotsPerMm = 203 / 25.4;
        for (int column = 0; column < 2; ++column)
            for (const Code &code : codesOf(labelMm)) {
                const QRectF around = code.mm.translated(column * (labelMm.width() + 2), 0).adjusted(-2, -2, 2, 2);
                const QRect region = QRectF(around.topLeft() * dotsPerMm, around.size() * dotsPerMm).toAlignedRect();
                QCOMPARE(readSymbol(thresholded(coarse), region).text, code.text);
            }
        QFile::remove(job);
    }

    // The job as a queue's driver gets it, run through CUPS's raster filters, Ghostscript's and Poppler's, with the
    // queue's PPD and the job's medium: the page is the medium's size, every code is the encoder's modules on the
    // printer's dots, and no bar of a linear code holds a stray dot, at every resolution a label printer declares.
    void codesSitOnTheDotsThroughCupsRasterFilter_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("203 dpi") << "QembraLabel100x150" << QSizeF(100, 150) << false;
        QTest::newRow("203 dpi, PWG name") << "QembraPwg100x150" << QSizeF(100, 150) << false;
        QTest::newRow("300 dpi turned") << "QembraLabel60x40" << QSizeF(40, 60) << true;
        QTest::newRow("300 dpi grey") << "QembraGrey100x150" << QSizeF(100, 150) << false;
        QTest::newRow("360 dpi") << "QembraFine60x40" << QSizeF(60, 40) << false;
        QTest::newRow("600 dpi") << "QembraFine100x150" << QSizeF(100, 150) << false;
        QTest::newRow("600 dpi turned") << "QembraFine100x150" << QSizeF(150, 100) << true;
        // A printer of custom sizes only: the page is the label's own.
        QTest::newRow("custom sizes only") << "QembraCustom300" << QSizeF(60, 40) << false;
        QTest::newRow("custom sizes only turned") << "QembraCustom300" << QSizeF(60, 40) << true;
    }

    void codesSitOnTheDotsThroughCupsRasterFilter()
    {
        QFETCH(QString, queue);
        QFETCH(QSizeF, labelMm);
        QFETCH(bool, landscape);
        const QList<LabelCode> codes = symbologySweepsOver(labelMm, true);
        const QString name = QStringLiteral("raster-") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                                 .remove(QLatin1Char(','));
        const QString job = printFromTheMainWindow(labelOfCodes(labelMm, codes), name, {queue, landscape, 1});
        QVERIFY2(!job.isEmpty(), "no job file");
        QFile::remove(job);
        const QString spooled = spooledJobFile(QFileInfo(job).fileName().section(QLatin1Char('.'), 0, 0));
        QVERIFY2(!spooled.isEmpty(), "the job is not in the spool");
        // The page the queue's driver gets is its medium, exact to a hundredth of a point: the PPD's paper, or on a
        // printer of custom sizes only the label's own (turned in landscape).
        const QString ppd = QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath(QStringLiteral("ppd/%1.ppd").arg(queue));
        QPdfDocument spooledDocument;
        QCOMPARE(spooledDocument.load(spooled), QPdfDocument::Error::None);
        const QSizeF pagePt = spooledDocument.pagePointSize(0);
        const QSizeF mediumPt = ppdPaperPoints(ppd).value_or((landscape ? labelMm.transposed() : labelMm) * kPt);
        QVERIFY2(std::abs(pagePt.width() - mediumPt.width()) <= 0.01
                     && std::abs(pagePt.height() - mediumPt.height()) <= 0.01,
                 qPrintable(QStringLiteral("page %1 × %2 pt, medium %3 × %4 pt").arg(pagePt.width(), 0, 'f', 4)
                                .arg(pagePt.height(), 0, 'f', 4).arg(mediumPt.width(), 0, 'f', 4)
                                .arg(mediumPt.height(), 0, 'f', 4)));
        const QString options = spooledJobMediaOptions(spooled);
        for (const QString &filter : {QStringLiteral("gstoraster"), QStringLiteral("pdftoraster")}) {
            const QList<QImage> pages = cupsRasterPages(spooled, ppd, filter, options);
            QVERIFY2(pages.size() == 1, qPrintable(filter + QStringLiteral(": %1 pages").arg(pages.size())));
            // The dots a filter prints on blank paper are its own, whatever the job.
            const QImage blank = cupsRasterBlankPage(pagePt, ppd, filter, options);
            QVERIFY2(blank.size() == pages.first().size(), qPrintable(filter + ": the blank page is another size"));
            const QImage &page = pages.first();
            const int dpi = qRound(page.dotsPerMeterX() * 0.0254);
            page.save(QDir(QCoreApplication::applicationDirPath()).filePath(name + "-" + filter + ".png"));
            for (const LabelCode &code : codes) {
                const QRect region = codeRegionOnPage(code.mm, labelMm, landscape, dpi) & page.rect();
                const QString where = QStringLiteral("%1: %2 at (%3, %4) mm").arg(filter, code.symbology).arg(code.mm.x())
                                          .arg(code.mm.y());
                if (linearSymbology(code.symbology)) {
                    const int stray = strayDots(page, region, blank);
                    QVERIFY2(stray == 0, qPrintable(where + QStringLiteral(": %1 stray dots").arg(stray)));
                }
                const QString fault = printedCodeFault(page, region, code, landscape, blank);
                QVERIFY2(fault.isEmpty(), qPrintable(where + ": " + fault));
            }
        }
    }

    // A label on the any-length roll goes out on the roll's width exactly as its PPD writes it (158.74 points), never a
    // hair over, which Ghostscript's filter would take for a page to turn: through both of CUPS's raster filters with
    // the queue's PPD and the job's medium, every page is the roll's width and the label's length, whatever the label's
    // width (the driver starts on 300 mm: no blank roll is fed), and every code of every column and copy reads where
    // the label puts it, upright.
    void rollLabelsLieUprightThroughBothRasterFilters_data()
    {
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("one copy") << QSizeF(56, 30) << 1 << 1 << false;
        QTest::newRow("three copies") << QSizeF(56, 30) << 1 << 3 << false;
        QTest::newRow("two columns") << QSizeF(27, 30) << 2 << 1 << false;
        QTest::newRow("landscape") << QSizeF(56, 30) << 1 << 1 << true;
        QTest::newRow("30 x 56, narrower than the roll") << QSizeF(30, 56) << 1 << 2 << false;
        QTest::newRow("20 x 20") << QSizeF(20, 20) << 1 << 1 << false;
    }

    void rollLabelsLieUprightThroughBothRasterFilters()
    {
        QFETCH(QSizeF, labelMm);
        QFETCH(int, columns);
        QFETCH(int, copies);
        QFETCH(bool, landscape);
        const QString name =
            QStringLiteral("roll-raster-") + QString(QTest::currentDataTag()).replace(' ', '-').remove(QLatin1Char(','));
        const QString job = printFromTheMainWindow(labelOf(labelMm, columns), name, {"QembraRoll56", landscape, copies});
        QVERIFY2(!job.isEmpty(), "no job file");
        QFile::remove(job);
        const QString spooled = spooledJobFile(QFileInfo(job).fileName().section(QLatin1Char('.'), 0, 0));
        QVERIFY2(!spooled.isEmpty(), "the job is not in the spool");
        QPdfDocument spooledDocument;
        QCOMPARE(spooledDocument.load(spooled), QPdfDocument::Error::None);
        QCOMPARE(spooledDocument.pageCount(), copies);
        const QSizeF pagePt = spooledDocument.pagePointSize(0);
        QVERIFY2(std::abs(pagePt.width() - 158.74) <= 1e-4 && std::abs(pagePt.height() - labelMm.height() * kPt) <= 1e-3,
                 qPrintable(QStringLiteral("page %1 × %2 pt").arg(pagePt.width(), 0, 'f', 5).arg(pagePt.height(), 0, 'f', 5)));
        const QString options = spooledJobMediaOptions(spooled);
        QVERIFY2(options.contains(QStringLiteral("Custom.158.74x")), qPrintable(options));
        const QString ppd = QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath(QStringLiteral("ppd/QembraRoll56.ppd"));
        for (const QString &filter : {QStringLiteral("gstoraster"), QStringLiteral("pdftoraster")}) {
            const QList<QImage> pages = cupsRasterPages(spooled, ppd, filter, options);
            QVERIFY2(pages.size() == copies, qPrintable(filter + QStringLiteral(": %1 pages").arg(pages.size())));
            for (int copy = 0; copy < copies; ++copy) {
                const QImage &page = pages[copy];
                page.save(QDir(QCoreApplication::applicationDirPath()).filePath(name + "-" + filter + ".png"));
                const double dotsPerMm = page.dotsPerMeterX() / 1000.0;
                // The roll's width across, the label's length down: the page lies as it is fed. (Poppler's filter
                // takes a page of a size of its own in whole points, rounded down at some lengths: up to a point short.)
                const double pointDots = dotsPerMm * 25.4 / 72;
                QVERIFY2(std::abs(page.width() - 56 * dotsPerMm) <= pointDots + 1
                             && std::abs(page.height() - labelMm.height() * dotsPerMm) <= pointDots + 1,
                         qPrintable(filter + QStringLiteral(": a raster of %1 × %2 dots").arg(page.width()).arg(page.height())));
                for (int column = 0; column < columns; ++column)
                    for (const Code &code : codesOf(labelMm)) {
                        const QRectF mm = code.mm.translated(column * (labelMm.width() + 2), 0);
                        const QRectF around = mm.adjusted(-2, -2, 2, 2);
                        const QRect region =
                            QRectF(around.topLeft() * dotsPerMm, around.size() * dotsPerMm).toAlignedRect() & page.rect();
                        QCOMPARE(readSymbol(page, region).text, code.text);
                        // Upright: the code's ink is centred in its box as the label draws it, a barcode's wider
                        // than tall.
                        const QRectF inked = darkBoxMm(page, dotsPerMm, mm);
                        const QPointF off = centre(inked) - centre(mm);
                        QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1
                                     && (QByteArray(code.type) != "barcode" || inked.width() > inked.height()),
                                 qPrintable(filter + ": " + code.text + " inked at " + text(inked) + ", drawn at "
                                            + text(mm)));
                    }
            }
        }
    }

    // A 720 dpi printer gets its pictures at its own resolution (a whole division of four would leave a 20 mm Code 128
    // fewer pixels than modules): the job's picture has the printer's dots, and every code of the label is its
    // encoder's modules on them through Ghostscript's filter.
    void aFinePrinterGetsItsOwnResolution()
    {
        const QSizeF labelMm(60, 40);
        const QList<LabelCode> codes = {{"code128", QStringLiteral("QB-720-20MM-1234567890"), QRectF(3, 3, 20, 10)},
                                        {"qr_code", QStringLiteral("Qembra 720"), QRectF(30, 5, 20, 20)}};
        const QString job = printFromTheMainWindow(labelOfCodes(labelMm, codes), QStringLiteral("fine-720"),
                                                   {"QembraFine720", false, 1});
        QVERIFY2(!job.isEmpty(), "no job file");
        QFile::remove(job);
        const QString spooled = spooledJobFile(QFileInfo(job).fileName().section(QLatin1Char('.'), 0, 0));
        QVERIFY2(!spooled.isEmpty(), "the job is not in the spool");
        // The spooled page's picture is the medium at 720 dots an inch.
        const QString listed = QString::fromLocal8Bit(runTool("pdfimages", {"-list", spooled}).output);
        const QRegularExpressionMatch image =
            QRegularExpression(QStringLiteral(R"(\n\s*1\s+\d+\s+image\s+(\d+)\s+(\d+))")).match(listed);
        QVERIFY2(image.hasMatch(), qPrintable(listed));
        QCOMPARE(image.captured(1).toInt(), qCeil(60 / 25.4 * 720 - 1e-3));
        QCOMPARE(image.captured(2).toInt(), qCeil(40 / 25.4 * 720 - 1e-3));
        const QString ppd = QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath(QStringLiteral("ppd/QembraFine720.ppd"));
        const QList<QImage> pages = cupsRasterPages(spooled, ppd, QStringLiteral("gstoraster"), spooledJobMediaOptions(spooled));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(qRound(pages.first().dotsPerMeterX() * 0.0254), 720);
        for (const LabelCode &code : codes) {
            const QRect region = codeRegionOnPage(code.mm, labelMm, false, 720) & pages.first().rect();
            const QString fault = printedCodeFault(pages.first(), region, code, false);
            QVERIFY2(fault.isEmpty(), qPrintable(QString::fromLatin1(code.symbology) + ": " + fault));
        }
    }

    // The preview's offsets move the label on its own paper by their length, at its own size.
    void offsetsMoveTheLabelByTheirLength()
    {
        const QSizeF labelMm(40, 30);
        const Json label = labelOf(labelMm, 1);
        QList<QList<QRectF>> boxes;
        for (const QPointF offset : {QPointF(), QPointF(1, 0), QPointF(0, 1)}) {
            const QString job = printFromTheMainWindow(label, QStringLiteral("offset-%1-%2").arg(offset.x()).arg(offset.y()),
                                                       {"QembraLabel40x30", false, 1, offset});
            QVERIFY2(!job.isEmpty(), "no job file");
            boxes.append(codeBoxes(renderedWithPoppler(job, 1, 600), 600 / 25.4, labelMm, 1,
                                   [offset](const QRectF &mm) { return mm.translated(offset); }));
            QFile::remove(job);
        }
        // Every code moves by the offset; their distance (the label's scale) stays. Centres are measured, as a
        // printer's raster moves each edge by up to one of its dots.
        for (const int moved : {1, 2}) {
            const QPointF wanted = moved == 1 ? QPointF(1, 0) : QPointF(0, 1);
            for (int i = 0; i < boxes[0].size(); ++i) {
                const QPointF shift = centre(boxes[moved][i]) - centre(boxes[0][i]);
                QVERIFY2(std::abs(shift.x() - wanted.x()) <= 0.05 && std::abs(shift.y() - wanted.y()) <= 0.05,
                         qPrintable(QStringLiteral("moved by (%1, %2) mm").arg(shift.x()).arg(shift.y())));
            }
            const QPointF apart = centre(boxes[moved][1]) - centre(boxes[moved][0]);
            const QPointF apartBefore = centre(boxes[0][1]) - centre(boxes[0][0]);
            QVERIFY2(std::abs(apart.x() - apartBefore.x()) <= 0.05 && std::abs(apart.y() - apartBefore.y()) <= 0.05,
                     qPrintable(QStringLiteral("codes (%1, %2) mm apart, before (%3, %4) mm")
                                    .arg(apart.x()).arg(apart.y()).arg(apartBefore.x()).arg(apartBefore.y())));
        }
    }

    // Photos printed on the 56 mm roll from the image print screen: a page each, the roll's width, as long as the
    // photo needs, upright, the photo across the whole width.
    void photosPrintOnTheRollAtTheirSize()
    {
        auto *home = _window->findChild<QBHomePage *>();
        QTest::mouseClick(home->menuEntry(7), Qt::LeftButton);
        auto *screen = qobject_cast<ImagePrintHomeContent *>(home->content());
        QVERIFY(screen);
        QTRY_VERIFY(screen->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loadingPrinters(), 30'000);
        pickFromDropdown(screen->printerDropdown(), "QembraRoll56");
        QCOMPARE(screen->selectedPrinter()->name, QStringLiteral("QembraRoll56"));
        QCOMPARE(screen->sizeDropdown()->value(), QStringLiteral("r56"));

        // 3:2 photos, black along their top edge and grey below.
        QTemporaryDir folder;
        const QString first = QStringLiteral("roll-%1").arg(QCoreApplication::applicationPid());
        QList<QUrl> photos;
        for (int i = 0; i < 10; ++i) {
            QImage photo(1200, 800, QImage::Format_RGB32);
            photo.fill(QColor(128, 128, 128));
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < photo.width(); ++x)
                    photo.setPixel(x, y, qRgb(0, 0, 0));
            const QString path = folder.filePath(QStringLiteral("%1-%2.png").arg(first).arg(i));
            QVERIFY(photo.save(path));
            photos.append(QUrl::fromLocalFile(path));
        }
        dropUrlsOn(screen->dropRegion(), photos);
        QTRY_COMPARE(screen->list().slots().size(), 10);

        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        const QString job = printedJobFile(first + "-0", 10);
        QVERIFY2(!job.isEmpty(), "no job file of ten pages");
        QPdfDocument document;
        QCOMPARE(document.load(job), QPdfDocument::Error::None);
        // Qt gives a printer's papers in whole points: the roll is 159 points (56.09 mm) wide to Qt.
        const QSizeF pageMm = document.pagePointSize(0) / kPt;
        QVERIFY2(std::abs(pageMm.width() - 56) <= 0.2, qPrintable(QString::number(pageMm.width())));
        for (int page = 0; page < 10; ++page) {
            const QSizeF printed = document.pagePointSize(page) / kPt;
            QVERIFY2(std::abs(printed.width() - pageMm.width()) <= 0.05
                         && std::abs(printed.height() - pageMm.width() * 800 / 1200) <= 0.2,
                     qPrintable(QStringLiteral("page %1 × %2 mm").arg(printed.width()).arg(printed.height())));
        }
        // Seen at the roll's dots: rendered finer, a page printed at 203 dpi is smoothed between them.
        const QImage last = renderedWithPoppler(job, 10, 203);
        last.save(QDir(QCoreApplication::applicationDirPath()).filePath(first + ".png"));
        // The ten are one photo printed again: the job the roll gets holds its picture once, one pixel a dot of the
        // roll across it (the page's whole points, the last dot partly on the roll).
        const QString spooled = spooledJobFile(QFileInfo(job).fileName().section(QLatin1Char('.'), 0, 0));
        QVERIFY2(!spooled.isEmpty(), "the job is not in the spool");
        const QString listed = QString::fromLocal8Bit(runTool("pdfimages", {"-list", spooled}).output);
        // pdfimages lists each page's picture: its width, and the object that holds it.
        static const QRegularExpression picture(
            QStringLiteral(R"(\n\s*\d+\s+\d+\s+image\s+(\d+)\s+\d+\s+\w+\s+\d+\s+\d+\s+\w+\s+\w+\s+(\d+))"));
        QSet<int> objects;
        qsizetype pages = 0;
        for (auto found = picture.globalMatch(listed); found.hasNext(); ++pages) {
            const QRegularExpressionMatch listing = found.next();
            QVERIFY(std::abs(listing.captured(1).toInt() - 158.74 * 203 / 72) <= 1.5);
            objects.insert(listing.captured(2).toInt());
        }
        QVERIFY2(pages == 10 && objects.size() == 1, qPrintable(listed));
        // Black down to a fifth of the page, grey below, from edge to edge.
        const double pxPerMm = 203 / 25.4;
        const QRectF black = darkBoxMm(last, pxPerMm, QRectF(QPointF(), pageMm));
        QVERIFY2(near(black, QRectF(0, 0, pageMm.width(), pageMm.height() / 5), 0.2), qPrintable(text(black)));
        for (const double x : {0.5, pageMm.width() / 2, pageMm.width() - 0.5}) {
            const int grey = qGray(last.pixel((QPointF(x, pageMm.height() * 0.6) * pxPerMm).toPoint()));
            QVERIFY2(std::abs(grey - 128) <= 12, qPrintable(QStringLiteral("grey %1 at %2 mm").arg(grey).arg(x)));
        }
        QFile::remove(job);
    }
};

QEMBRA_TEST_MAIN(TestPrinterPaper)
#include "test_printer_paper.moc"
