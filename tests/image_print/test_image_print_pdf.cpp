/*
 * Turns small generated pictures into image print PDFs and checks page size, layout, pixels and
 * job names, then which calls the dispatch makes on a printing service. Slots go through
 * collectImagePrintPages and buildImagePrintDocument, and the resulting bytes are saved to a file
 * for the poppler helpers to read back. The dispatch and composition tests use a
 * RecordingPrintingService, so their assertions rest on recorded calls and returned bytes. The
 * tests share one temporary folder and reuse fixed file names in it, so a result has to be read
 * before the next one is saved.
 */
#include "helper_image_print.h"
#include "support/painting.h"

#include "image_print/image_print_paper.h"
#include "image_print/image_print_pdf.h"
#include "image_print/image_print_pdf_dispatch.h"
#include "print/label_print_confirm.h"
#include "print/pdf_document_writer.h"
#include "print/qb_printer_list_hint.h"
#include "print/recording_printing_service.h"
#include "services/label_file_name.h"

#include "support/test_main.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes to the same out.pdf on each call: opening for writing empties the old file, so a path
// returned earlier now leads to the newest PDF. The file is closed when the function returns, so
// the bytes are on disk before poppler opens it.
QString savePdf(const QTemporaryDir &folder, const QByteArray &pdf)
{
    const QString path = folder.filePath("out.pdf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    return path;
}

// Runs the same two steps as printing: collect the readable pages of the range, then build the
// document. The range counts from 1 and includes its end, so 2 to 3 over three slots takes the
// second and third. formatsOut receives the page formats for tests that go on to dispatch or
// compare.
QByteArray pdfOf(const QString &kind, const QString &size, const QList<PickedSlot> &slots, int start, int end,
                 QList<PdfPageFormat> *formatsOut = nullptr)
{
    const ImagePrintDocument document = buildImagePrintDocument(kind, size, collectImagePrintPages(slots, start, end));
    if (formatsOut)
        *formatsOut = document.formats;
    return document.pdf;
}

// scaleEqual true keeps the picture's ratio inside the page; false fills the page width and cuts
// what runs past the bottom.
PickedSlot slotOf(const QString &path, bool scaleEqual = true)
{
    return PickedSlot{{path, QFileInfo(path).fileName()}, scaleEqual, 0};
}

// Dark and white are far apart (below 80, above 245), so a half-blended edge pixel counts as
// neither and a test cannot pass on it.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 80;
}

bool isWhite(QRgb pixel)
{
    return qGray(pixel) > 245;
}

PrinterRecord printer(const QString &name)
{
    PrinterRecord record;
    record.url = name;
    record.name = name;
    return record;
}

// The page pictures as the PDF writer of Qt stores them, losslessly: what the image print PDF looked like
// before it wrote its pictures itself.
QByteArray qtWrittenPdf(const QList<PdfPageFormat> &formats, const QList<ImagePrintPage> &pages)
{
    // formats and pages are read in step, so there must be a format for each page. A page whose
    // bytes give no raster is left out, and the pages after it move up.
    PdfDocumentWriter writer;
    for (int i = 0; i < pages.size(); ++i) {
        // The page height comes before the width in this call, the reverse of the QRectF two lines
        // below; swapping them would still compile.
        const std::optional<QImage> raster =
            rasterImageForPage(pages[i].bytes, pages[i].scaleEqual, formats[i].height, formats[i].width);
        if (raster)
            writer.addPage(formats[i]).drawImage(QRectF(0, 0, formats[i].width, formats[i].height), *raster);
    }
    return writer.finish();
}

// The share of pixels of two renderings that differ by more than a few levels in some channel.
double differingShare(const QImage &a, const QImage &b)
{
    // Pictures of different sizes, or two null ones, count as wholly different, so a failed
    // rendering cannot pass as a match.
    if (a.size() != b.size() || a.isNull())
        return 1;
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += !coloursClose(a.pixel(x, y), b.pixel(x, y), 8);
    // The pixel count is multiplied as qsizetype, so a large page does not overflow int.
    return double(differing) / (qsizetype(a.width()) * a.height());
}

} // namespace

// The image print PDF as poppler reads it, and the roads it takes to the printing service.
class TestImagePrintPdf : public QObject {
    Q_OBJECT
    QTemporaryDir _folder;

private Q_SLOTS:
    // Qt Test pairs this slot with pagesFollowThePaper by the _data suffix, so the two must be
    // renamed together.
    void pagesFollowThePaper_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("pagePt");
        // The roll is 56 × 72 / 25.4 = 158.74 points wide and the page takes the picture's ratio:
        // 158.74 × 1200 / 800 = 238.11.
        QTest::newRow("56 roll, 800 × 1200") << "roll" << "r56" << QSize(800, 1200) << QSizeF(158.74, 238.11);
        QTest::newRow("56 roll, 1000 × 20000") << "roll" << "r56" << QSize(1000, 20000) << QSizeF(158.74, 3174.8);
        // By its ratio this page would be only 1.59 points long; it gets the shortest roll page
        // instead, 30 × 72 / 25.4 = 85.04 points.
        QTest::newRow("56 roll, too flat: 30 mm") << "roll" << "r56" << QSize(10000, 100) << QSizeF(158.74, 85.04);
        // A landscape picture leaves the sheet upright: on fold paper the page size comes from the
        // paper, not from the picture.
        QTest::newRow("A4") << "fold" << "fold_a4" << QSize(4000, 3000) << QSizeF(595.28, 841.89);
        QTest::newRow("A5") << "fold" << "fold_a5" << QSize(40, 30) << QSizeF(419.53, 595.28);
    }
    void pagesFollowThePaper()
    {
        QFETCH(QString, kind);
        QFETCH(QString, size);
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, pagePt);
        const QString picture = writePicture(_folder.path(), "p.png", pixels, Qt::black);
        const QList<QSizeF> pages = pdfinfoPageSizes(savePdf(_folder, pdfOf(kind, size, {slotOf(picture)}, 1, 1)));
        QCOMPARE(pages.size(), 1);
        // Half a point of slack absorbs the rounding of sizes in the PDF and in what pdfinfo
        // prints.
        QVERIFY2(qAbs(pages[0].width() - pagePt.width()) <= 0.5 && qAbs(pages[0].height() - pagePt.height()) <= 0.5,
                 qPrintable(QStringLiteral("%1 × %2").arg(pages[0].width()).arg(pages[0].height())));
    }

    // A long roll page: the raster is limited to 8192 rows and the kept-ratio picture takes 409.6 of its 635
    // columns, centred.
    void aLongPictureIsCentredAcrossTheRoll()
    {
        const QString picture = writePicture(_folder.path(), "long.png", QSize(1000, 20000), Qt::black);
        // The page is given in points, height first: 56 mm across the roll and 56 × 20000 / 1000 =
        // 1120 mm along it.
        const std::optional<QImage> raster =
            rasterImageForPage(*readImageFileBytes(picture), true, 1120 * 72 / 25.4, 56 * 72 / 25.4);
        QVERIFY(raster);
        QCOMPARE(raster->size(), QSize(635, 8192));
        // Counts the dark pixels across the middle row, which gives the drawn width of the
        // picture.
        int dark = 0;
        for (int x = 0; x < raster->width(); ++x)
            dark += isDark(raster->pixel(x, 4096));
        // 8192 rows at a ratio of 1000 to 20000 give 409.6 columns. The slack of 1.5 covers the
        // partly covered column on either side.
        QVERIFY2(qAbs(dark - 409.6) <= 1.5, qPrintable(QString::number(dark)));
        // The picture leaves about (635 - 409.6) / 2 = 112.7 white columns on both sides, so
        // columns near the edges are white while the middle one is dark from the first row to the
        // last.
        QVERIFY(isWhite(raster->pixel(2, 4096)) && isWhite(raster->pixel(632, 4096)));
        QVERIFY(isDark(raster->pixel(317, 0)) && isDark(raster->pixel(317, 8191)));
    }

    // Kept ratio: centred with white above and below; filled width: from the top edge, cut at the bottom.
    void picturesAreLaidOnTheSheet_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("scaleEqual");
        QTest::addColumn<QList<double>>("darkRows"); // fractions of the page height: dark (1) or white (0)
        // On A4 the picture is 595.28 × 3 / 4 = 446.46 points high, 0.53 of the page. Centred, it
        // covers about 0.235 to 0.765, so 0.05 and 0.95 are white and 0.5 is dark.
        QTest::newRow("landscape, kept ratio") << QSize(4000, 3000) << true << QList<double>{0.05, 0, 0.5, 1, 0.95, 0};
        // The same height laid from the top edge ends at 0.53: 0.5 is still dark and 0.6 already
        // white.
        QTest::newRow("landscape, filled width") << QSize(4000, 3000) << false
                                                 << QList<double>{0.01, 1, 0.5, 1, 0.6, 0, 0.95, 0};
        // At full width this picture would be 2381 points high, so it is cut at the page end and
        // both 0.01 and 0.99 are dark.
        QTest::newRow("tall, filled width") << QSize(1000, 4000) << false << QList<double>{0.01, 1, 0.99, 1};
    }
    void picturesAreLaidOnTheSheet()
    {
        QFETCH(QSize, pixels);
        QFETCH(bool, scaleEqual);
        QFETCH(QList<double>, darkRows);
        const QString picture = writePicture(_folder.path(), "sheet.png", pixels, Qt::black);
        const QImage page =
            pdftoppmPage(savePdf(_folder, pdfOf("fold", "fold_a4", {slotOf(picture, scaleEqual)}, 1, 1)), 1, 36);
        QVERIFY(!page.isNull());
        // The list holds pairs, a height fraction and then the expected shade, hence the step of
        // two.
        for (int i = 0; i < darkRows.size(); i += 2) {
            const int y = int(darkRows[i] * (page.height() - 1));
            QCOMPARE(isDark(page.pixel(page.width() / 2, y)), darkRows[i + 1] == 1);
            // The second column from the left must match the middle one: in these rows the picture
            // spans the whole page width, whichever way it is scaled.
            QCOMPARE(isDark(page.pixel(1, y)), darkRows[i + 1] == 1);
        }
    }

    // Qt::transparent is black with no opacity, so a page that dropped the alpha channel without a
    // white ground would come out black here.
    void transparentPartsPrintWhite()
    {
        const QString picture = writePicture(_folder.path(), "clear.png", QSize(200, 300), Qt::transparent);
        const QImage page = pdftoppmPage(savePdf(_folder, pdfOf("roll", "r56", {slotOf(picture)}, 1, 1)), 1, 72);
        QVERIFY(!page.isNull());
        QVERIFY(isWhite(page.pixel(page.width() / 2, page.height() / 2)));
    }

    // Unreadable pictures leave no page; the job name comes from the range's first entry all the same.
    void unreadablePicturesAreSkipped_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("jobName");
        QTest::newRow("1 to 3") << 1 << 2 << "first.pdf";
        QTest::newRow("2 to 3") << 2 << 1 << "missing.pdf";
    }
    void unreadablePicturesAreSkipped()
    {
        QFETCH(int, start);
        QFETCH(int, pages);
        QFETCH(QString, jobName);
        const QList<PickedSlot> slots{slotOf(writePicture(_folder.path(), "first.png", QSize(10, 10), Qt::red)),
                                      slotOf(_folder.filePath("missing.jpg")),
                                      slotOf(writePicture(_folder.path(), "third.png", QSize(10, 10), Qt::blue))};
        // Checked on the collected pages and again in the finished PDF, so a skipped picture may
        // not come back as a blank page. The missing file still counts as a place in the range: 2
        // to 3 covers it and the third picture, which leaves one page.
        QCOMPARE(collectImagePrintPages(slots, start, 3).size(), pages);
        QCOMPARE(pdfinfoPageSizes(savePdf(_folder, pdfOf("roll", "r56", slots, start, 3))).size(), pages);
        QCOMPARE(imagePrintJobName(slots, start), jobName);
    }

    // Only the last suffix is replaced, and a dot at the very start does not begin a suffix, so
    // .png keeps its whole name and gains .pdf. An empty name falls back to image_print.
    void jobNamesDropTheExtension_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("jobName");
        QTest::newRow("photo") << "photo.jpg" << "photo.pdf";
        QTest::newRow("empty") << "" << "image_print.pdf";
        QTest::newRow("two dots") << "archive.tar.gz" << "archive.tar.pdf";
        QTest::newRow("only a leading dot") << ".png" << ".png.pdf";
        QTest::newRow("no extension") << "scan" << "scan.pdf";
    }
    void jobNamesDropTheExtension()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, jobName);
        QCOMPARE(imagePrintJobName({PickedSlot{{"/x", displayName}}}, 1), jobName);
    }

    void printerNamesAreRecognised_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("virtualPdf");
        QTest::addColumn<bool>("wps");
        QTest::newRow("Microsoft") << "Microsoft Print to PDF" << true << false;
        // The WPS printer belongs to both groups: it is a virtual PDF printer, and it is also told
        // apart because the dispatch sends its jobs elsewhere.
        QTest::newRow("WPS") << "WPS PDF" << true << true;
        QTest::newRow("save as") << "Save as PDF" << true << false;
        QTest::newRow("print to pdf alone") << "Foxit Print To PDF" << true << false;
        // Having Pdf in its name does not make a printer a virtual one; a match that loose would
        // send this label printer's jobs down the sharing road.
        QTest::newRow("label printer") << "QembraPdf Label 56" << false << false;
    }
    void printerNamesAreRecognised()
    {
        QFETCH(QString, name);
        QFETCH(bool, virtualPdf);
        QFETCH(bool, wps);
        QCOMPARE(isVirtualPdfSinkPrinter(printer(name)), virtualPdf);
        QCOMPARE(isWpsPdfPrinter(printer(name)), wps);
    }

    // Each road of the dispatch as the printing service sees it.
    void dispatchTakesOneRoad_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("canShare");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<bool>>("outcomes");
        QTest::addColumn<QStringList>("calls"); // operation and printer or name
        const QStringList microsoft{"Microsoft Print to PDF", "Label"};
        // Three copies are asked for but the file is shared once, since further copies would only
        // be the same file again.
        QTest::newRow("virtual printer shares once") << "Microsoft Print to PDF" << microsoft << true << 3
                                                     << QList<bool>{} << QStringList{"sharePdf scan.pdf"};
        // The job moves to the Microsoft printer found in the list, again once in spite of the
        // three copies.
        QTest::newRow("WPS goes to Microsoft") << "WPS PDF" << (QStringList{"WPS PDF"} + microsoft) << false << 3
                                               << QList<bool>{} << QStringList{"directPrintPdf Microsoft Print to PDF"};
        // With no Microsoft printer listed to take over, the job goes to the print dialog through
        // layoutPdf.
        QTest::newRow("WPS without Microsoft") << "WPS PDF" << QStringList{"WPS PDF", "Label"} << false << 1
                                               << QList<bool>{} << QStringList{"layoutPdf scan.pdf"};
        QTest::newRow("three copies") << "Label" << microsoft << true << 3 << QList<bool>{}
                                      << QStringList{"directPrintPdf Label", "directPrintPdf Label",
                                                     "directPrintPdf Label"};
        // The outcomes answer the direct prints in order. After the second one fails, the dialog
        // opens once and the third copy is not attempted.
        QTest::newRow("the second copy fails")
            << "Label" << microsoft << true << 3 << QList<bool>{true, false}
            << QStringList{"directPrintPdf Label", "directPrintPdf Label", "layoutPdf scan.pdf"};
        // The pseudo printer stands for the dialog, so two copies still make a single layoutPdf
        // call.
        QTest::newRow("pseudo printer") << QbPrinterListHint::layoutOnlyUrl << QStringList{} << true << 2
                                        << QList<bool>{} << QStringList{"layoutPdf scan.pdf"};
        QTest::newRow("no printer") << "" << microsoft << true << 2 << QList<bool>{}
                                    << QStringList{"layoutPdf scan.pdf"};
    }
    void dispatchTakesOneRoad()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, listed);
        QFETCH(bool, canShare);
        QFETCH(int, copies);
        QFETCH(QList<bool>, outcomes);
        QFETCH(QStringList, calls);
        RecordingPrintingService service;
        service.reportedCapabilities.canShare = canShare;
        service.outcomes = outcomes;
        QList<PrinterRecord> printers;
        for (const QString &name : listed)
            printers << printer(name);
        // Stays empty when the row names no printer, which is a different case from a record with
        // an empty name.
        std::optional<PrinterRecord> chosen;
        if (selected == QbPrinterListHint::layoutOnlyUrl)
            chosen = QbPrinterListHint::layoutOnlyPrinter();
        else if (!selected.isEmpty())
            chosen = printer(selected);
        const QString picture = writePicture(_folder.path(), "d.png", QSize(80, 120), Qt::black);
        QList<PdfPageFormat> formats;
        const QByteArray pdf = pdfOf("roll", "r56", {slotOf(picture)}, 1, 1, &formats);
        runImagePrintDispatch(service, printers, copies, "scan", pdf, chosen, formats.first());
        QStringList seen;
        for (const RecordingPrintingService::Call &call : service.calls) {
            // Only the calls that hand the PDF on are compared; any other operation the service
            // records is left out, so it cannot upset the expected list.
            if (call.operation == "sharePdf" || call.operation == "layoutPdf")
                seen << call.operation + " " + call.name;
            else if (call.operation == "directPrintPdf")
                seen << call.operation + " " + call.printer->name;
        }
        QCOMPARE(seen, calls);
        // The page height has to reach the service unchanged, because on a roll it is the
        // picture's own length and not a standard paper size.
        for (const RecordingPrintingService::Call &call : service.calls)
            if (call.operation == "layoutPdf" || call.operation == "directPrintPdf")
                QCOMPARE(call.format.height, formats.first().height);
    }

    void jobNamesEndInPdf_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("used");
        QTest::newRow("upper case kept") << "scan.PDF" << "scan.PDF";
        QTest::newRow("added") << "scan" << "scan.pdf";
        // The shared file's name cannot leave the folder the user picks.
        QTest::newRow("separators") << "../a/b:c" << "_a_b_c.pdf";
    }
    void jobNamesEndInPdf()
    {
        QFETCH(QString, given);
        QFETCH(QString, used);
        RecordingPrintingService service;
        // Save as PDF is a virtual printer, so the job takes the sharing road and its name can be
        // read from the sharePdf call. The four bytes given as the PDF are enough, as only the
        // name is under test.
        runImagePrintDispatch(service, {printer("Save as PDF")}, 1, given, "%PDF", printer("Save as PDF"), {100, 100});
        QCOMPARE(service.callsOf("sharePdf").size(), 1);
        QCOMPARE(service.callsOf("sharePdf").first().name, used);
    }

    // The pages laid onto the paper the printer reports: as long as the picture on a roll that takes any length
    // and shortened on a long roll, turned when the turned page matches, else fitted at the top-left corner. A page
    // the paper takes as it is (no margins, as wide as the paper, cut at its length or as long as the paper) goes
    // as it was built, without being rendered and written again.
    void pagesAreComposedOntoThePaper_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QRectF>("paper"); // width, height, left and top margin (right and bottom the same)
        QTest::addColumn<bool>("anyLength"); // the printer takes pages of sizes of their own
        QTest::addColumn<QSizeF>("composedPt");
        QTest::addColumn<bool>("asItIs");
        QTest::newRow("roll page shortened") << QSize(800, 1200) << "r56" << QRectF(0, 0, 158.74, 841.89) << false
                                             << QSizeF(158.74, 238.11) << true;
        // The margins leave 168.74 - 2 × 5 = 158.74 points, exactly the page's width, so nothing
        // is scaled. The length becomes 238.11 + 2 × 10 = 258.11, and moving the page inside the
        // margins means writing it again.
        QTest::newRow("roll page shortened, margins") << QSize(800, 1200) << "r56" << QRectF(5, 10, 168.74, 841.89)
                                                      << false << QSizeF(168.74, 258.11) << false;
        // The picture needs 158.74 × 370 / 560 = 104.88 points, more than the label's 85.04; a
        // printer that takes any length gets the full 104.88.
        QTest::newRow("roll page longer than a label of any length")
            << QSize(560, 370) << "r56" << QRectF(0, 0, 158.74, 85.04) << true << QSizeF(158.74, 104.88) << true;
        QTest::newRow("roll page on a long roll of any length")
            << QSize(560, 370) << "r56" << QRectF(0, 0, 158.74, 170) << true << QSizeF(158.74, 104.88) << true;
        // The same page on a label that cannot grow is shrunk to fit, by 85.04 / 104.88 = 0.81,
        // and the paper keeps its size.
        QTest::newRow("roll page fitted on a label of fixed length")
            << QSize(560, 370) << "r56" << QRectF(0, 0, 158.74, 85.04) << false << QSizeF(158.74, 85.04) << false;
        // Printers may report A4 in whole points. Differences of 0.28 and 0.11 count as the same
        // paper, so the PDF passes through and keeps its own 595.28 × 841.89.
        QTest::newRow("A4 on A4 in whole points") << QSize(300, 400) << "fold_a4" << QRectF(0, 0, 595, 842)
                                                  << false << QSizeF(595.28, 841.89) << true;
        QTest::newRow("A4 turned on landscape") << QSize(300, 400) << "fold_a4" << QRectF(0, 0, 841.89, 595.28)
                                                << false << QSizeF(841.89, 595.28) << false;
        // The margins leave 831.89 × 585.28, which the turned page of 841.89 × 595.28 no longer
        // matches, so the page stays upright and is shrunk to fit.
        QTest::newRow("A4 fitted, not turned") << QSize(300, 400) << "fold_a4" << QRectF(5, 5, 841.89, 595.28)
                                               << false << QSizeF(841.89, 595.28) << false;
        QTest::newRow("A4 fitted on landscape paper of any size")
            << QSize(300, 400) << "fold_a4" << QRectF(5, 5, 841.89, 595.28) << true << QSizeF(841.89, 595.28) << false;
    }
    void pagesAreComposedOntoThePaper()
    {
        QFETCH(QSize, pixels);
        QFETCH(QString, size);
        QFETCH(QRectF, paper);
        QFETCH(bool, anyLength);
        QFETCH(QSizeF, composedPt);
        QFETCH(bool, asItIs);
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // A black band along the picture's top edge shows which way it went.
        for (int y = 0; y < pixels.height() / 10; ++y)
            for (int x = 0; x < pixels.width(); ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        const QString path = writePicture(_folder.path(), "c.png", picture);
        const QString kind = size.startsWith('r') ? "roll" : "fold";
        const QByteArray pdf = pdfOf(kind, size, {slotOf(path)}, 1, 1);
        RecordingPrintingService service;
        // The rectangle's left and top carry the margins here, not a position on the paper.
        const double m = paper.left(), t = paper.top();
        PdfPageFormat format{paper.width(), paper.height(), QMarginsF(m, t, m, t)};
        format.takesCustomSizes = anyLength;
        const QByteArray composed = composeImagePdfOntoSystemPaper(service, pdf, format);
        // Passing a page through must show twice: the very same bytes come back, and the service
        // was not asked to render anything. The other rows must fail both.
        QCOMPARE(composed == pdf, asItIs);
        QCOMPARE(service.callsOf("rasterisePdf").isEmpty(), asItIs);
        const QString out = savePdf(_folder, composed);
        const QList<QSizeF> pages = pdfinfoPageSizes(out);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(qAbs(pages[0].width() - composedPt.width()) <= 1 && qAbs(pages[0].height() - composedPt.height()) <= 1,
                 qPrintable(QStringLiteral("%1 × %2").arg(pages[0].width()).arg(pages[0].height())));
        const QImage page = pdftoppmPage(out, 1, 72);
        // The probe points depend on this row's name, so renaming the row means changing the text
        // here too.
        const bool turned = QTest::currentDataTag() == QByteArray("A4 turned on landscape");
        // Turned counter-clockwise, the top band runs down the left side; otherwise along the top.
        // The sheet's picture is centred on it, so its band lies some 24 points in from the sheet's edge.
        const int bandAt = size == "fold_a4" ? 50 : 5;
        // At 72 dots per inch a pixel is a point. On A4 the 300 × 400 picture is 793.7 points
        // high, so its band runs from about 24 to 103, or 17 to 72 when shrunk by 0.695; 50 lies
        // inside both. On the rolls the thinnest band is about 8.5 points, so 5 does.
        const QPoint inBand = turned ? QPoint(int(m) + bandAt, page.height() / 2) : QPoint(int(m) + 20, int(t) + bandAt);
        const QPoint outOfBand =
            turned ? QPoint(page.width() / 2, page.height() / 2) : QPoint(int(m) + 20, int(t) + 3 * bandAt + 50);
        QVERIFY(isDark(page.pixel(inBand)));
        QVERIFY(isWhite(page.pixel(outOfBand)));
    }

    void compositionHandsThePdfOnWhenItCannot()
    {
        RecordingPrintingService service;
        const QByteArray pdf = pdfOf("roll", "r56", {slotOf(writePicture(_folder.path(), "n.png", QSize(8, 8), Qt::red))}, 1, 1);
        // Side margins of 60 and 60 on paper 100 points wide leave no room to print, so the PDF
        // comes back untouched.
        QCOMPARE(composeImagePdfOntoSystemPaper(service, pdf, {100, 100, QMarginsF(60, 0, 60, 0)}), pdf);
        QCOMPARE(composeImagePdfOntoSystemPaper(service, "not a pdf", {100, 100, {}}), QByteArray("not a pdf"));
        // Switched off last, as the cases above need a service that can render. This paper is
        // wider than the page, so without rendering the page cannot be laid onto it.
        service.reportedCapabilities.canRaster = false;
        QCOMPARE(composeImagePdfOntoSystemPaper(service, pdf, {200, 200, {}}), pdf);
    }

    // The page's picture holds the page raster pixel for pixel, though it is drawn and written a band of rows
    // at a time: a photo decoded at its size on the page, and a transparent picture stretched across bands.
    void pagePictureIsThePageRaster_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("scaleEqual");
        QTest::addColumn<bool>("photo");
        QTest::newRow("photo, A4, kept ratio") << "fold" << "fold_a4" << true << true;
        QTest::newRow("photo, A4, filled width") << "fold" << "fold_a4" << false << true;
        QTest::newRow("photo, 56 mm roll") << "roll" << "r56" << true << true;
        QTest::newRow("stretched, A5, kept ratio") << "fold" << "fold_a5" << true << false;
        QTest::newRow("stretched, A4, filled width") << "fold" << "fold_a4" << false << false;
    }
    void pagePictureIsThePageRaster()
    {
        QFETCH(QString, kind);
        QFETCH(QString, size);
        QFETCH(bool, scaleEqual);
        QFETCH(bool, photo);
        QString path;
        if (photo) {
            path = _folder.filePath("photo.jpg");
            // The picture is read back from the saved JPEG on both sides of the comparison, so the
            // loss from compression does not count as a difference.
            QVERIFY(patternPicture(QSize(3000, 2000)).save(path, "JPEG", 90));
        } else {
            QImage clear(300, 500, QImage::Format_ARGB32);
            for (int y = 0; y < clear.height(); ++y)
                for (int x = 0; x < clear.width(); ++x)
                    clear.setPixel(x, y, qRgba(x % 256, (x + y) % 256, y % 256, (x * 255) / 299));
            path = writePicture(_folder.path(), "clear.png", clear);
        }
        const QList<ImagePrintPage> pages = collectImagePrintPages({slotOf(path, scaleEqual)}, 1, 1);
        const ImagePrintDocument document = buildImagePrintDocument(kind, size, pages);
        // Uses the format the document itself chose, so both pictures are made for the same page
        // size.
        const std::optional<QImage> raster = rasterImageForPage(pages[0].bytes, scaleEqual, document.formats[0].height,
                                                                document.formats[0].width);
        QVERIFY(raster);
        const QImage stored = pdfimagesFirstPicture(savePdf(_folder, document.pdf)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(stored.size(), raster->size());
        // Not a single pixel may differ by more than the 8 levels differingShare allows; a
        // different size would give a share of 1.
        QCOMPARE(differingShare(stored, *raster), 0.0);
    }

    // The pages look as they did when Qt's writer stored the page pictures: a photo and a transparent picture
    // on sheets and on the roll, rendered by poppler, differ in under 1 % of their pixels.
    void pagesLookAsQtWroteThem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("scaleEqual");
        QTest::newRow("A4, kept ratio") << "fold"
                                        << "fold_a4" << true;
        QTest::newRow("A4, filled width") << "fold"
                                          << "fold_a4" << false;
        QTest::newRow("A5, kept ratio") << "fold"
                                        << "fold_a5" << true;
        QTest::newRow("56 mm roll") << "roll"
                                    << "r56" << true;
    }
    void pagesLookAsQtWroteThem()
    {
        QFETCH(QString, kind);
        QFETCH(QString, size);
        QFETCH(bool, scaleEqual);
        const QImage photo = patternPicture(QSize(1200, 900));
        const QString jpeg = _folder.filePath("photo.jpg");
        QVERIFY(photo.save(jpeg, "JPEG", 90));
        QImage clear(300, 500, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        // Only rows 100 to 399 are painted, fading in from left to right. The clear rows above and
        // below show whether full transparency also comes out as in the reference.
        for (int y = 100; y < 400; ++y)
            for (int x = 0; x < 300; ++x)
                clear.setPixel(x, y, qRgba(0, 0, 255, (x * 255) / 299));
        const QString png = writePicture(_folder.path(), "clear.png", clear);
        const QList<ImagePrintPage> pages =
            collectImagePrintPages({slotOf(jpeg, scaleEqual), slotOf(png, scaleEqual)}, 1, 2);
        // Both pictures must have been read, since the loop below compares pages 1 and 2 of both
        // files.
        QCOMPARE(pages.size(), 2);
        const ImagePrintDocument document = buildImagePrintDocument(kind, size, pages);
        QTemporaryDir folder;
        const QString written = folder.filePath("written.pdf"), reference = folder.filePath("reference.pdf");
        for (const auto &[path, bytes] :
             {std::pair{written, document.pdf}, std::pair{reference, qtWrittenPdf(document.formats, pages)}}) {
            // The file closes at the end of each pass, so both PDFs are complete before poppler
            // reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QCOMPARE(pdfinfoPageSizes(written), pdfinfoPageSizes(reference));
        for (int page = 1; page <= 2; ++page) {
            const QImage ours = pdftoppmPage(written, page, 100), qts = pdftoppmPage(reference, page, 100);
            // A page that fails to render, or comes out at another size, gives a share of 1 and so
            // fails the limit below.
            const double share = differingShare(ours, qts);
            QVERIFY2(share < 0.01, qPrintable(QStringLiteral("page %1: %2 % differ").arg(page).arg(share * 100)));
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QEMBRA_TEST_MAIN(TestImagePrintPdf)
#include "test_image_print_pdf.moc"
