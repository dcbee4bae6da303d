#include "print/label_pdf_copies.h"

#include "helper_print.h"
#include "helper_print_dialog.h"
#include "model/map_readers.h"
#include "print/recording_printing_service.h"

#include "support/red_band_label.h"
#include "support/test_main.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtTest>

namespace {

Json withKeys(Json label, const char *keys)
{
    const Json extra = decodeLabelJson(keys);
    for (const auto &[key, value] : extra.items())
        label[key] = value;
    return label;
}

// Exact to a hundredth of a millimetre.
bool sameSizeMm(const QSizeF &points, const QSizeF &mm)
{
    return qAbs(points.width() - mm.width() * kPt) < 0.01 * kPt && qAbs(points.height() - mm.height() * kPt) < 0.01 * kPt;
}

// Pictures stored in a PDF, each counted once with its soft mask (the picture's alpha).
qsizetype storedPictures(const QByteArray &pdf)
{
    return pdf.count("/Subtype /Image") - pdf.count("/SMask ");
}

// The width and height in pixels of the first picture a PDF holds.
QSize firstPictureSize(const QByteArray &pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression("/Subtype /Image /Width (\\d+) /Height (\\d+)").match(QString::fromLatin1(pdf));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace

class TestLabelPdfCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The lines of each step are a trace a user's console does not show; here they are checked.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qembra.trace.info=true")); }

    void oneCopyIsTheLabelPageWithoutTheService()
    {
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), false, 1);
        QVERIFY(job.mergedOk);
        QCOMPARE(job.identicalPages, std::optional<int>(1));
        QVERIFY(service.calls.isEmpty());
        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(sameSizeMm(sizes[0], {40, 30}));
        // 300 dpi on the page: 40 mm are 472.4 pixels.
        QCOMPARE(firstPictureSize(job.pdf), QSize(473, 355));
    }

    void copiesAreClamped_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pages");
        QTest::newRow("0 counts as 1") << 0 << 1;
        QTest::newRow("negative counts as 1") << -2 << 1;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("1500 counts as 999") << 1500 << 999;
    }

    void copiesAreClamped()
    {
        QFETCH(int, copies);
        QFETCH(int, pages);
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, Json::object(), false, copies);
        QVERIFY(job.mergedOk);
        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), pages);
        QVERIFY(sameSizeMm(sizes.last(), {40, 30}));
    }

    // The label is drawn once and laid on every page: nothing is rendered back from a PDF.
    void copiesFillTheExpandedPageFromItsTopLeft()
    {
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, withKeys(labelWithTopBar(), R"({"hOffset":2})"), false, 2);
        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(sameSizeMm(sizes[1], {42, 30}));
        QVERIFY(service.callsOf("rasterisePdf").isEmpty());
        QCOMPARE(storedPictures(job.pdf), 1);
        const QImage page = renderPdfPage(job.pdf, 1, 254); // 10 px per mm
        QVERIFY(darkShare(page, QRect(0, 0, 20, page.height())) < 0.01);
        QVERIFY(darkShare(page, QRect(30, 10, 380, 50)) > 0.95);
    }

    void withoutRasterisingCopiesAreNotMerged()
    {
        RecordingPrintingService service;
        service.reportedCapabilities.canRaster = false;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), false, 5);
        QCOMPARE(pdfPageSizes(job.pdf).size(), 1);
        QVERIFY(!job.mergedOk);
    }

    // Only drawing the label can fail a job; laying it onto paper hands the job on instead.
    void aLabelThatCannotBeDrawnFailsTheJobAndComposingNever()
    {
        RecordingPrintingService service;
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 buildLabelPrintJobPdf(service, decodeLabelJson(R"({"width":"wide"})"), false, 3));
        // Enlarged onto paper 3.5 m wide, the label would need a picture past every limit.
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), false, 1);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] catch e=.+ st="));
        QCOMPARE(composeLabelPdfOntoSystemPaper(service, job, labelWithTopBar(), {3500 * kPt, 3500 * kPt, {}}),
                 job.pdf);
    }

    void threeCopiesLandscapeTurnTheLabelClockwise()
    {
        RecordingPrintingService service;
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("^\\[buildLabelPrintJobPdf\\] landscape=true copies=3 baseLen=\\d+$"));
        QTest::ignoreMessage(
            QtInfoMsg, QRegularExpression("^\\[buildLabelPrintJobPdf\\] afterCopies mergedOk=true pdfOutLen=\\d+$"));
        QTest::ignoreMessage(
            QtInfoMsg, QRegularExpression("^\\[applyLandscape\\] inLen=\\d+ ew=113.38582677165356 eh=85.03937007874016 "
                                          "pageW=85.03937007874016 pageH=113.38582677165356$"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[applyLandscape\\] outLen=\\d+ pages=3$"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[buildLabelPrintJobPdf\\] finalLen=\\d+$"));
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), true, 3);
        QVERIFY(job.mergedOk);

        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), 3);
        for (const QSizeF &size : sizes)
            QVERIFY(sameSizeMm(size, {30, 40}));
        // The label's top edge runs along the page's right edge; the left edge stays white.
        for (int page = 0; page < 3; ++page) {
            const QImage picture = renderPdfPage(job.pdf, page, 72);
            const int w = picture.width(), h = picture.height();
            QVERIFY(darkShare(picture, QRect(w - 12, h / 4, 8, h / 2)) > 0.9);
            QVERIFY(darkShare(picture, QRect(2, 2, w / 2, h - 4)) < 0.01);
            QVERIFY(darkShare(picture, QRect(2, 2, w - 4, 6)) < 0.5);
        }
    }

    void landscapeWithoutRasterisingKeepsTheOnePagePdf()
    {
        RecordingPrintingService service;
        service.reportedCapabilities.canRaster = false;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[applyLandscape\\] skip canRaster=false inLen=\\d+$"));
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), true, 3);
        QVERIFY(!job.mergedOk);
        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(sameSizeMm(sizes[0], {40, 30}));
    }

    void portraitSkipsTheTurn()
    {
        RecordingPrintingService service;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[applyLandscape\\] skip inLen=\\d+$"));
        buildLabelPrintJobPdf(service, labelWithTopBar(), false, 1);
        QVERIFY(service.calls.isEmpty());
    }

    void manyCopiesStoreThePictureOnce()
    {
        RecordingPrintingService service;
        for (const bool landscape : {false, true}) {
            const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), landscape, 999);
            QCOMPARE(pdfPageSizes(job.pdf).size(), 999);
            QVERIFY2(job.pdf.size() < 2 * 1024 * 1024, QByteArray::number(job.pdf.size()));
            QCOMPARE(storedPictures(job.pdf), 1);
        }
    }

    void compose_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<PdfPageFormat>("paper");
        QTest::addColumn<bool>("passthrough");

        QTest::newRow("label paper") << "{}" << PdfPageFormat{40 * kPt, 30 * kPt, {}} << true;
        QTest::newRow("half a millimetre more") << "{}" << PdfPageFormat{40.5 * kPt, 30.5 * kPt, {}} << true;
        QTest::newRow("a millimetre wider") << "{}" << PdfPageFormat{41 * kPt, 30 * kPt, {}} << false;
        QTest::newRow("margins eat the width")
            << "{}" << PdfPageFormat{40 * kPt, 30 * kPt, {20 * kPt, 0, 20 * kPt, 0}} << true;
        QTest::newRow("printable area matches the label")
            << "{}" << PdfPageFormat{44 * kPt, 34 * kPt, {2 * kPt, 2 * kPt, 2 * kPt, 2 * kPt}} << true;
        QTest::newRow("offsets grow the label page")
            << R"({"hOffset":2})" << PdfPageFormat{42 * kPt, 30 * kPt, {}} << true;
        QTest::newRow("A4 with margins") << "{}"
                                         << PdfPageFormat{210 * kPt,
                                                          297 * kPt,
                                                          {10 * kPt, 10 * kPt, 10 * kPt, 10 * kPt}}
                                         << false;
    }

    void compose()
    {
        QFETCH(QString, map);
        QFETCH(PdfPageFormat, paper);
        QFETCH(bool, passthrough);
        RecordingPrintingService service;
        const Json label = withKeys(labelWithTopBar(), map.toUtf8().constData());
        const LabelPrintJob job = buildLabelPrintJobPdf(service, label, false, 2);
        const QByteArray out = composeLabelPdfOntoSystemPaper(service, job, label, paper);
        if (passthrough) {
            QCOMPARE(out, job.pdf);
            return;
        }
        const QList<QSizeF> sizes = pdfPageSizes(out);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(qAbs(sizes[1].width() - paper.width) < 0.01 && qAbs(sizes[1].height() - paper.height) < 0.01);
        QCOMPARE(storedPictures(out), 1);
        QVERIFY(service.callsOf("rasterisePdf").isEmpty());
    }

    // On paper of the label's size the label keeps its size: a landscape job comes out upright, and the print
    // offsets move the label by their length (what passes the paper's edge is cut off) instead of shrinking it;
    // on larger paper too. Compared with the label composed upright and without offsets (on the paper without
    // its margins where that paper's printable area is the label's: the job's PDF would pass through there).
    void labelSizedPaperKeepsTheLabelsSize_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<PdfPageFormat>("paper");
        QTest::addColumn<QPointF>("shiftMm"); // from where the label lies upright without offsets

        const PdfPageFormat labelPaper{40 * kPt, 30 * kPt, {}};
        QTest::newRow("landscape") << "{}" << true << labelPaper << QPointF(0, 0);
        QTest::newRow("offset right") << R"({"hOffset":2})" << false << labelPaper << QPointF(2, 0);
        QTest::newRow("offset down") << R"({"vOffset":3})" << false << labelPaper << QPointF(0, 3);
        QTest::newRow("offset within margins")
            << R"({"hOffset":1})" << false << PdfPageFormat{44 * kPt, 34 * kPt, {2 * kPt, 2 * kPt, 2 * kPt, 2 * kPt}}
            << QPointF(2 + 1, 2);
        QTest::newRow("offset on A4") << R"({"hOffset":2})" << false << PdfPageFormat{210 * kPt, 297 * kPt, {}}
                                      << QPointF(2, 0);
    }

    void labelSizedPaperKeepsTheLabelsSize()
    {
        QFETCH(QString, map);
        QFETCH(bool, landscape);
        QFETCH(PdfPageFormat, paper);
        QFETCH(QPointF, shiftMm);
        constexpr double pxPerMm = 10;
        const auto barOnPaper = [&](const Json &label, bool turned, const PdfPageFormat &paper) {
            RecordingPrintingService service;
            const LabelPrintJob job = buildLabelPrintJobPdf(service, label, turned, 2);
            const QByteArray out = composeLabelPdfOntoSystemPaper(service, job, label, paper);
            const QList<QSizeF> sizes = pdfPageSizes(out);
            if (sizes.size() != 2 || qAbs(sizes[1].width() - paper.width) > 0.01
                || qAbs(sizes[1].height() - paper.height) > 0.01)
                return QRect();
            const QImage page = renderPdfPage(out, 1, pxPerMm * 25.4);
            return boundingBoxOf(page, [](QColor c) { return c.lightness() < 128; });
        };
        const QRect plain = barOnPaper(labelWithTopBar(), false, {paper.width - paper.margins.left() - paper.margins.right(),
                                                                 paper.height - paper.margins.top() - paper.margins.bottom(), {}});
        const QRect bar = barOnPaper(withKeys(labelWithTopBar(), map.toUtf8().constData()), landscape, paper);
        QVERIFY(!plain.isEmpty() && !bar.isEmpty());
        if (qAbs(paper.width - 40 * kPt) < 0.01) {
            // At 1:1 the bar is as wide as the label draws it: 8 px inside both edges of its 600 px box, 40 mm.
            QVERIFY2(qAbs(plain.width() - 584 / 15.0 * pxPerMm) <= 3, qPrintable(QString::number(plain.width())));
        }
        const QRect expected =
            plain.translated((shiftMm * pxPerMm).toPoint())
                .intersected(QRect(0, 0, qRound(paper.width / kPt * pxPerMm), qRound(paper.height / kPt * pxPerMm)));
        QVERIFY2(qAbs(bar.left() - expected.left()) <= 1 && qAbs(bar.top() - expected.top()) <= 1
                     && qAbs(bar.right() - expected.right()) <= 1 && qAbs(bar.bottom() - expected.bottom()) <= 1,
                 qPrintable(QStringLiteral("bar at %1,%2 %3x%4 px, expected %5,%6 %7x%8")
                                .arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())
                                .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    }

    void a4PaperHoldsTheLabelAsLargeAsFitsAtItsMargins()
    {
        RecordingPrintingService service;
        const PdfPageFormat a4{210 * kPt, 297 * kPt, {10 * kPt, 10 * kPt, 10 * kPt, 10 * kPt}};
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), false, 1);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] enter labelLen=\\d+ canRaster=true$"));
        QTest::ignoreMessage(QtInfoMsg, "[composeLabel] paper w=595.2755905511812 h=841.8897637795277 "
                                        "mLTRB=28.34645669291339,28.34645669291339,28.34645669291339,28.34645669291339 "
                                        "aw=538.5826771653543 ah=785.1968503937009");
        QTest::ignoreMessage(
            QtInfoMsg,
            QRegularExpression(
                "^\\[composeLabel\\] labelFmt w=113.38582677165356 h=85.03937007874016 dw=\\S+ dh=\\S+ tol=1.5$"));
        // The label prints 190 mm wide: drawn anew at 300 dpi of that size, 2244 pixels.
        QTest::ignoreMessage(QtInfoMsg, "[composeLabel] raster n=1 size=2245x1684");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] composed n=1 outLen=\\d+$"));
        const QByteArray composed = composeLabelPdfOntoSystemPaper(service, job, labelWithTopBar(), a4);
        QCOMPARE(firstPictureSize(composed), QSize(2245, 1684));

        // At 25.4 dpi one pixel is one millimetre: the label is 190 mm wide and 142.5 mm tall at (10, 10);
        // its bar lies 0.53 mm inside the label's edges and is 6 mm deep, 2.5 and 28.5 mm there.
        const QImage page = renderPdfPage(composed, 0, 25.4);
        QCOMPARE(page.size(), QSize(210, 297));
        QVERIFY(darkShare(page, QRect(14, 14, 182, 24)) > 0.95);
        QVERIFY(darkShare(page, QRect(0, 0, 11, 297)) < 0.01);
        QVERIFY(darkShare(page, QRect(0, 0, 210, 11)) < 0.01);
        QVERIFY(darkShare(page, QRect(199, 0, 11, 297)) < 0.01);
        QVERIFY(darkShare(page, QRect(11, 42, 188, 250)) < 0.01);
    }

    // Each pixel of the printed label is one dot of the paper's printer: drawn at the job's dots, and drawn anew
    // where the paper's printer prints others (a printer picked in the system dialog) or the label is scaled.
    void pixelsAreThePapersDots_data()
    {
        QTest::addColumn<double>("jobDpi");
        QTest::addColumn<PdfPageFormat>("paper");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("passthrough");
        QTest::addColumn<double>("offsetMm");
        const PdfPageFormat label203{40 * kPt, 30 * kPt, {}, 203};
        QTest::newRow("203 dpi label paper") << 203.0 << label203 << QSize(320, 240) << true << 0.0;
        QTest::newRow("moved by its offset") << 203.0 << label203 << QSize(320, 240) << false << 1.0;
        QTest::newRow("paper of another printer") << 300.0 << label203 << QSize(320, 240) << false << 0.0;
        QTest::newRow("paper that says nothing") << 203.0 << PdfPageFormat{40 * kPt, 30 * kPt, {}} << QSize(320, 240)
                                                 << true << 0.0;
        // As large as fits: 210 of 40 mm, at 203 dpi of that size.
        QTest::newRow("A4 of a 203 dpi printer") << 300.0 << PdfPageFormat{210 * kPt, 297 * kPt, {}, 203}
                                                 << QSize(1679, 1259) << false << 0.0;
    }

    void pixelsAreThePapersDots()
    {
        QFETCH(double, jobDpi);
        QFETCH(PdfPageFormat, paper);
        QFETCH(QSize, picture);
        QFETCH(bool, passthrough);
        QFETCH(double, offsetMm);
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[{"id":"bar","type":"barcode",
            "barcodeType":"code128","content":"DOTS-1","textPosition":"none","x":30,"y":30,"width":540,"height":180}]})");
        label["hOffset"] = offsetMm;
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, label, false, 1, jobDpi);
        const QByteArray composed = composeLabelPdfOntoSystemPaper(service, job, label, paper);
        QCOMPARE(composed == job.pdf, passthrough);
        QCOMPARE(firstPictureSize(composed), picture);
        // Rendered at the paper's dots, the bars' edges are whole dots: black or white, nothing between.
        const double dpi = paper.dotsPerInch > 0 ? paper.dotsPerInch : jobDpi;
        const QImage page = renderPdfPage(composed, 0, dpi);
        const double pxPerMm = picture.width() / 40.0;
        // The bars begin where they begin without the offset, moved by it in whole dots.
        const auto firstDarkIn = [&](const QImage &picture) {
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, int(6 * pxPerMm))) < 128)
                    return x;
            return -1;
        };
        if (offsetMm != 0) {
            const LabelPrintJob unmoved = buildLabelPrintJobPdf(service, withKeys(label, R"({"hOffset":0})"), false, 1, dpi);
            QCOMPARE(firstDarkIn(page) - firstDarkIn(renderPdfPage(unmoved.pdf, 0, dpi)), qRound(offsetMm * dpi / 25.4));
        }
        for (int y = int(3 * pxPerMm); y < int(12 * pxPerMm); ++y)
            for (int x = 0; x < page.width(); ++x)
                QVERIFY2(qGray(page.pixel(x, y)) < 8 || qGray(page.pixel(x, y)) > 247,
                         qPrintable(QStringLiteral("grey %1 at %2, %3").arg(qGray(page.pixel(x, y))).arg(x).arg(y)));
    }

    // A label of 300 × 999 mm is past the largest picture drawn at 600 dpi (64 megapixels): a 600 dpi printer gets it
    // at a quarter of its resolution, each pixel four dots a side, and its paper of the label's size takes the job as
    // it is.
    void aLabelTooLargeForThePrintersDotsIsDrawnAtAWholeDivision()
    {
        const Json label = decodeLabelJson(R"({"width":300.0,"height":999.0,"elements":[{"id":"bar","type":"barcode",
            "barcodeType":"code128","content":"LONG-1","textPosition":"none","x":30,"y":30,"width":1200,"height":300}]})");
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, label, false, 1, 600);
        QVERIFY(job.pages);
        QCOMPARE(job.pages->dpi, 150.0);
        QCOMPARE(firstPictureSize(job.pdf), QSize(1772, 5900));
        const PdfPageFormat paper{300 * kPt, 999 * kPt, {}, 600};
        QCOMPARE(composeLabelPdfOntoSystemPaper(service, job, label, paper), job.pdf);
    }

    // A landscape job on paper wider than its turned page: the turned label, drawn anew for its size.
    void turnedCopiesOnLargerPaper()
    {
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), true, 2);
        const QByteArray composed =
            composeLabelPdfOntoSystemPaper(service, job, labelWithTopBar(), {60 * kPt, 80 * kPt, {}});
        QCOMPARE(pdfPageSizes(composed).size(), 2);
        // The turned page (30 × 40 mm) is doubled: 60 × 80 mm, the bar along the right edge.
        const QImage page = renderPdfPage(composed, 1, 25.4);
        QCOMPARE(page.size(), QSize(60, 80));
        QVERIFY(darkShare(page, QRect(48, 4, 10, 72)) > 0.95);
        QVERIFY(darkShare(page, QRect(0, 0, 44, 80)) < 0.01);
        QVERIFY(firstPictureSize(composed).width() >= 80 / 25.4 * 300);
    }

    // On a roll of any length every page is as long as the label in the orientation printed, whatever its width (the
    // driver's default length is 300 mm), the label at its own size from the roll's corner: its bar stays 6 mm deep.
    void aRollIsCutAtTheLabelsLength_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("pageMm");
        QTest::newRow("30 x 56, narrower than the roll") << R"({"width":30,"height":56})" << false << QSizeF(56, 56);
        QTest::newRow("56 x 30 landscape, as wide as the roll")
            << R"({"width":56,"height":30})" << true << QSizeF(56, 30);
        QTest::newRow("20 x 20") << R"({"width":20,"height":20})" << false << QSizeF(56, 20);
        QTest::newRow("30 x 40 landscape, turned") << R"({"width":30,"height":40})" << true << QSizeF(56, 30);
        QTest::newRow("20 x 20 moved down 3 mm") << R"({"width":20,"height":20,"vOffset":3})" << false
                                                 << QSizeF(56, 23);
    }

    void aRollIsCutAtTheLabelsLength()
    {
        QFETCH(QString, map);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, pageMm);
        const PdfPageFormat roll{158.74, 300 * kPt, {}, 203, true,
                                 PageSizeRange{QSizeF(158.74, 28.35), QSizeF(158.74, 3000 * kPt)}};
        const Json label = withKeys(labelWithTopBar(), map.toUtf8().constData());
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, label, landscape, 2, 203);
        const QByteArray composed = composeLabelPdfOntoSystemPaper(service, job, label, roll);
        const QList<QSizeF> sizes = pdfPageSizes(composed);
        QCOMPARE(sizes.size(), 2);
        for (const QSizeF &page : sizes)
            QVERIFY2(sameSizeMm(page, pageMm), qPrintable(QStringLiteral("page %1 × %2 mm")
                                                              .arg(page.width() / kPt).arg(page.height() / kPt)));
        constexpr double pxPerMm = 10;
        const QRect bar =
            boundingBoxOf(renderPdfPage(composed, 1, pxPerMm * 25.4), [](QColor c) { return c.lightness() < 128; });
        QVERIFY2(qAbs(std::min(bar.width(), bar.height()) - 6 * pxPerMm) <= 2,
                 qPrintable(QStringLiteral("bar %1 × %2 px").arg(bar.width()).arg(bar.height())));
    }

    void composeWithoutRasterisingIsAPassthrough()
    {
        RecordingPrintingService service;
        const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), false, 1);
        service.reportedCapabilities.canRaster = false;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] enter labelLen=\\d+ canRaster=false$"));
        QTest::ignoreMessage(QtInfoMsg, "[composeLabel] return rawPdf: canRaster=false");
        QCOMPARE(composeLabelPdfOntoSystemPaper(service, job, labelWithTopBar(), {210 * kPt, 297 * kPt, {}}), job.pdf);
    }
};

QEMBRA_TEST_MAIN(TestLabelPdfCopies)
#include "test_label_pdf_copies.moc"
