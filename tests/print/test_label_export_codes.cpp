#include "print/label_pdf_capture.h"

#include "helper_print.h"
#include "print/label_pdf_copies.h"
#include "print/recording_printing_service.h"
#include "support/code_reading.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

struct Code {
    const char *type;
    const char *keys;
    QRectF boxMm;
    QString expected;
};

// An 80 × 60 mm label holding one code of each kind, each in its own place (15 editor px per mm).
const QList<Code> &codes()
{
    static const QList<Code> all{
        {"barcode", R"({"barcodeType":"code128","content":"QEMBRA-128"})", {2, 2, 36, 12}, "QEMBRA-128"},
        {"barcode", R"({"barcodeType":"ean13","content":"690123456789"})", {42, 2, 36, 12}, "6901234567892"},
        {"barcode", R"({"barcodeType":"code39","content":"LABEL39"})", {2, 17, 36, 12}, "LABEL39"},
        {"barcode", R"({"barcodeType":"itf","content":"12345678"})", {42, 17, 36, 12}, "12345678"},
        {"qrcode",
         R"({"qrCodeType":"qr_code","content":"https://example.com/q?id=42"})",
         {2, 32, 18, 18},
         "https://example.com/q?id=42"},
        {"qrcode", R"({"qrCodeType":"data_matrix","content":"DM-0042"})", {22, 32, 18, 18}, "DM-0042"},
        {"qrcode", R"({"qrCodeType":"aztec","content":"AZ-42"})", {42, 32, 14, 14}, "AZ-42"},
        {"qrcode", R"({"qrCodeType":"pdf417","content":"PDF417 label 42"})", {58, 32, 21, 12}, "PDF417 label 42"},
    };
    return all;
}

Json labelOfCodes()
{
    Json label = decodeLabelJson(R"({"width":80,"height":60,"elements":[]})");
    int index = 0;
    for (const Code &code : codes()) {
        Json element = decodeLabelJson(code.keys);
        element["id"] = "code-" + std::to_string(index++);
        element["type"] = code.type;
        element["x"] = code.boxMm.x() * 15;
        element["y"] = code.boxMm.y() * 15;
        element["width"] = code.boxMm.width() * 15;
        element["height"] = code.boxMm.height() * 15;
        label["elements"].push_back(element);
    }
    return label;
}

// The code's box in a picture of the label at `pixelsPerMm`, with a millimetre of white around it: ZXing 1.4
// can abort when one picture holds several 1-D codes, so every code is read in its own region.
QRect regionOf(const Code &code, double pixelsPerMm)
{
    const QRectF mm = code.boxMm.adjusted(-1, -1, 1, 1);
    return QRectF(mm.topLeft() * pixelsPerMm, mm.size() * pixelsPerMm).toAlignedRect();
}

} // namespace

class TestLabelExportCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        _label = labelOfCodes();
        _png = QImage::fromData(buildLabelPngBytes(_label), "PNG");
        QVERIFY(!_png.isNull());
        // Rendered back to pixels at 300 dpi, as a printer driver would.
        _pdfPage = renderPdfPage(buildLabelPdfBytes(_label), 0, 300);
        QVERIFY(!_pdfPage.isNull());
        // A page of a print job of copies holds the label drawn at 300 dpi.
        RecordingPrintingService service;
        _jobPage = renderPdfPage(buildLabelPrintJobPdf(service, _label, false, 2).pdf, 1, 300);
        QVERIFY(!_jobPage.isNull());
    }

    void decodes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < codes().size(); ++i)
            QTest::newRow(qPrintable(codes()[i].expected)) << i;
    }

    void decodes()
    {
        QFETCH(int, index);
        const Code &code = codes()[index];
        const double pngPixelsPerMm = _png.width() / 80.0;
        QCOMPARE(readSymbol(_png, regionOf(code, pngPixelsPerMm)).text, code.expected);
        QCOMPARE(readSymbol(_pdfPage, regionOf(code, 300 / 25.4)).text, code.expected);
        QCOMPARE(readSymbol(_jobPage, regionOf(code, 300 / 25.4)).text, code.expected);
    }

private:
    Json _label;
    QImage _png;
    QImage _pdfPage;
    QImage _jobPage;
};

QEMBRA_TEST_MAIN(TestLabelExportCodes)
#include "test_label_export_codes.moc"
