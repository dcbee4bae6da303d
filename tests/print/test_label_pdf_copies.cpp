#include "print/label_pdf_copies.h"

#include "helper_print.h"
#include "print/label_pdf_capture.h"
#include "print/pdf_document_writer.h"
#include "print/recording_printing_service.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QtTest>

namespace {

// A PDF of the given pages (sizes in mm), each with a black bar along its top tenth.
QByteArray pdfOfPages(const QList<QSizeF> &pagesMm)
{
    PdfDocumentWriter writer;
    for (const QSizeF &mm : pagesMm) {
        QPainter &painter = writer.addPage({mm.width() * kPt, mm.height() * kPt, {}});
        painter.fillRect(QRectF(0, 0, mm.width() * kPt, mm.height() * kPt / 10), Qt::black);
    }
    return writer.finish();
}

} // namespace

class TestLabelPdfCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The lines of each step are a trace a user's console does not show; here they are checked.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qembra.trace.info=true")); }

    void oneCopyIsTheInputWithoutRasterising()
    {
        RecordingPrintingService service;
        const QByteArray input = pdfOfPages({{40, 30}});
        const LabelPrintJob job = buildLabelPdfWithCopies(service, input, Json::object(), 1);
        QCOMPARE(job.pdf, input);
        QVERIFY(job.mergedOk);
        QVERIFY(service.calls.isEmpty());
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
        const LabelPrintJob job = buildLabelPdfWithCopies(service, pdfOfPages({{40, 30}}), Json::object(), copies);
        QVERIFY(job.mergedOk);
        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), pages);
        QVERIFY(sameWholePoints(sizes.last(), QSizeF(40 * kPt, 30 * kPt)));
    }

    void copiesFillTheExpandedPageFromItsTopLeft()
    {
        RecordingPrintingService service;
        const Json label = decodeLabelJson(R"({"hOffset":2})");
        const LabelPrintJob job = buildLabelPdfWithCopies(service, buildLabelPdfBytes(labelWithTopBar()), label, 2);
        const QList<QSizeF> sizes = pdfPageSizes(job.pdf);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(sameWholePoints(sizes[1], QSizeF(42 * kPt, 30 * kPt)));
        QCOMPARE(service.callsOf("rasterisePdf").size(), 1);
        QCOMPARE(service.callsOf("rasterisePdf")[0].dpi, 288.0);
        QCOMPARE(service.callsOf("rasterisePdf")[0].pages, std::optional<QList<int>>(QList<int>{0}));
    }

    void withoutRasterisingCopiesAreNotMerged()
    {
        RecordingPrintingService service;
        service.reportedCapabilities.canRaster = false;
        const QByteArray input = pdfOfPages({{40, 30}});
        const LabelPrintJob job = buildLabelPdfWithCopies(service, input, Json::object(), 5);
        QCOMPARE(job.pdf, input);
        QVERIFY(!job.mergedOk);
    }

    void unreadableInputIsHandedOn()
    {
        RecordingPrintingService service;
        const QByteArray input("not a pdf");
        const LabelPrintJob job = buildLabelPdfWithCopies(service, input, Json::object(), 5);
        QCOMPARE(job.pdf, input);
        QVERIFY(!job.mergedOk);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[applyLandscape\\] inLen=9 "));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[applyLandscape\\] catch e=.+ st="));
        QCOMPARE(applyLandscapeLeft90Pdf(service, input, Json::object(), true), input);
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
            QVERIFY(sameWholePoints(size, QSizeF(30 * kPt, 40 * kPt)));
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
        QVERIFY(sameWholePoints(sizes[0], QSizeF(40 * kPt, 30 * kPt)));
    }

    void portraitSkipsTheTurn()
    {
        RecordingPrintingService service;
        const QByteArray input = pdfOfPages({{40, 30}});
        QTest::ignoreMessage(QtInfoMsg, QStringLiteral("[applyLandscape] skip inLen=%1").arg(input.size()).toUtf8());
        QCOMPARE(applyLandscapeLeft90Pdf(service, input, Json::object(), false), input);
        QVERIFY(service.calls.isEmpty());
    }

    void landscapeTurnsEveryPage()
    {
        RecordingPrintingService service;
        const QByteArray turned =
            applyLandscapeLeft90Pdf(service, pdfOfPages({{40, 30}, {40, 30}}), Json::object(), true);
        const QList<QSizeF> sizes = pdfPageSizes(turned);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(sameWholePoints(sizes[1], QSizeF(30 * kPt, 40 * kPt)));
        const QImage picture = renderPdfPage(turned, 1, 72);
        QVERIFY(darkShare(picture, QRect(picture.width() - 6, 10, 4, picture.height() - 20)) > 0.9);
    }

    void manyCopiesStoreThePictureOnce()
    {
        RecordingPrintingService service;
        for (const bool landscape : {false, true}) {
            const LabelPrintJob job = buildLabelPrintJobPdf(service, labelWithTopBar(), landscape, 999);
            QCOMPARE(pdfPageSizes(job.pdf).size(), 999);
            QVERIFY2(job.pdf.size() < 2 * 1024 * 1024, QByteArray::number(job.pdf.size()));
            QCOMPARE(job.pdf.count("/Subtype /Image"), 1);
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
        const QByteArray input = pdfOfPages({{40, 30}, {40, 30}});
        const QByteArray out =
            composeLabelPdfOntoSystemPaper(service, input, decodeLabelJson(map.toStdString()), paper);
        if (passthrough) {
            QCOMPARE(out, input);
            return;
        }
        const QList<QSizeF> sizes = pdfPageSizes(out);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(sameWholePoints(sizes[1], paper.size()));
    }

    void a4PaperHoldsTheLabelAsLargeAsFitsAtItsMargins()
    {
        RecordingPrintingService service;
        const PdfPageFormat a4{210 * kPt, 297 * kPt, {10 * kPt, 10 * kPt, 10 * kPt, 10 * kPt}};
        const QByteArray input = pdfOfPages({{40, 30}});
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] enter labelLen=\\d+ canRaster=true$"));
        QTest::ignoreMessage(QtInfoMsg, "[composeLabel] paper w=595.2755905511812 h=841.8897637795277 "
                                        "mLTRB=28.34645669291339,28.34645669291339,28.34645669291339,28.34645669291339 "
                                        "aw=538.5826771653543 ah=785.1968503937009");
        QTest::ignoreMessage(
            QtInfoMsg,
            QRegularExpression(
                "^\\[composeLabel\\] labelFmt w=113.38582677165356 h=85.03937007874016 dw=\\S+ dh=\\S+ tol=1.5$"));
        QTest::ignoreMessage(QtInfoMsg, "[composeLabel] raster n=1 size=452x340");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] composed n=1 outLen=\\d+$"));
        const QByteArray composed = composeLabelPdfOntoSystemPaper(service, input, Json::object(), a4);

        // At 25.4 dpi one pixel is one millimetre: the label is 190 mm wide and 142.5 mm tall at (10, 10).
        const QImage page = renderPdfPage(composed, 0, 25.4);
        QCOMPARE(page.size(), QSize(210, 297));
        QVERIFY(darkShare(page, QRect(11, 11, 188, 12)) > 0.95); // its top bar, 14.25 mm deep
        QVERIFY(darkShare(page, QRect(0, 0, 9, 297)) < 0.01);
        QVERIFY(darkShare(page, QRect(0, 0, 210, 9)) < 0.01);
        QVERIFY(darkShare(page, QRect(201, 0, 9, 297)) < 0.01);
        QVERIFY(darkShare(page, QRect(11, 30, 188, 120)) < 0.01);
    }

    void composeWithoutRasterisingIsAPassthrough()
    {
        RecordingPrintingService service;
        service.reportedCapabilities.canRaster = false;
        const QByteArray input = pdfOfPages({{40, 30}});
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^\\[composeLabel\\] enter labelLen=\\d+ canRaster=false$"));
        QTest::ignoreMessage(QtInfoMsg, "[composeLabel] return rawPdf: canRaster=false");
        QCOMPARE(composeLabelPdfOntoSystemPaper(service, input, Json::object(), {210 * kPt, 297 * kPt, {}}), input);
    }
};

QTEST_MAIN(TestLabelPdfCopies)
#include "test_label_pdf_copies.moc"
