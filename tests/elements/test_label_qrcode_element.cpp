/*
 * Checks elements of type "qrcode" from their JSON keys to the finished picture. Most of the tests
 * paint an element and either decode the picture or measure its ink, so key reading, encoding and
 * painting are covered together. Captions are switched off where ink or grey levels are measured,
 * because text would count as well.
 */
#include "elements/label_element_paint.h"
#include "support/code_reading.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QtTest>

namespace {

Json qrElement(const char *keys)
{
    return elementMap("qrcode", keys);
}

} // namespace

class TestLabelQrCodeElement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsSymbologyAndLevel_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("level");

        const char *size = R"("width": 200, "height": 200, "textPosition": "none")";
        auto row = [&](const char *name, const QString &keys, const char *format, const char *level) {
            // The two-argument arg() fills both places in one pass, so a percent sign inside the
            // keys would not be taken for a place marker. The result is one JSON object made of
            // the shared size keys and the row's own.
            QTest::newRow(name) << QStringLiteral("{%1, %2}").arg(QLatin1String(size), keys) << format << level;
        };
        row("defaults: QR at M", R"("content": "abc")", "QRCode", "M");
        row("level L", R"("errorCorrectionLevel": "L")", "QRCode", "L");
        row("lower-case q", R"("errorCorrectionLevel": "q")", "QRCode", "Q");
        row("level H", R"("errorCorrectionLevel": "H")", "QRCode", "H");
        row("unknown level is M", R"("errorCorrectionLevel": "X")", "QRCode", "M");
        row("qr alias", R"("qrCodeType": "qr", "errorCorrectionLevel": "H")", "QRCode", "H");
        // Symbology names are matched without regard to case. For PDF417 the reader's level is its
        // own security level, 2, and not one of the QR letters; an empty level is not compared.
        row("upper-case PDF417", R"("qrCodeType": "PDF417")", "PDF417", "2");
        row("mixed-case data matrix", R"("qrCodeType": "Data_Matrix")", "DataMatrix", "");
        row("aztec", R"("qrCodeType": "aztec")", "Aztec", "");
        row("unknown name is QR", R"("qrCodeType": "maxicode", "errorCorrectionLevel": "L")", "QRCode", "L");
    }

    void readsSymbologyAndLevel()
    {
        QFETCH(QString, element);
        QFETCH(QString, level);
        const Json map = qrElement(element.toUtf8().constData());
        const ReadSymbol read = readSymbol(paintedForReading(map));
        // Most rows have no content, and the painted symbol must then carry the default "123456".
        QCOMPARE(read.text, QString::fromStdString(map.value("content", "123456")));
        QTEST(read.format, "format");
        if (!level.isEmpty())
            QCOMPARE(read.ecLevel, level);
    }

    void contentIsEncodedExactlyAsStored()
    {
        const ReadSymbol read = readSymbol(paintedForReading(qrElement(R"({"content": "  a-b  "})")));
        QCOMPARE(read.text, QStringLiteral("  a-b  "));
    }

    void squareSymbolIsCentredInAWideBox()
    {
        const QImage image = paintedElement(qrElement(R"({"width": 200, "height": 120, "textPosition": "none"})"));
        // The margin of 3 leaves 194 × 114, so the symbol is 114 square and starts at 3 + (194 -
        // 114) / 2 = 43. A QR symbol's corner patterns reach its edges, which lets the ink bounds
        // stand for the whole symbol.
        QCOMPARE(inkBounds(image), QRect(43, 3, 114, 114));
    }

    void opacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("darkestGrey");
        QTest::newRow("above 100 is opaque") << 150.0 << 0;
        // Black at 50 % over white gives about 127. Values outside 0 to 100 behave like the nearer
        // end of that range.
        QTest::newRow("half") << 50.0 << 127;
        QTest::newRow("0 draws nothing") << 0.0 << 255;
        QTest::newRow("below 0 draws nothing") << -5.0 << 255;
    }

    void opacity()
    {
        QFETCH(double, opacity);
        Json element = qrElement(R"({"textPosition": "none"})");
        element["opacity"] = opacity;
        const QImage image = paintedElement(element);
        // Starting at white means that a picture without ink yields 255, as the last two rows
        // expect.
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        QFETCH(int, darkestGrey);
        QVERIFY2(std::abs(darkest - darkestGrey) <= 2, qPrintable(QString::number(darkest)));
    }

    void refusedDataLeavesTheSymbolAreaEmptyAndTheMapUnchanged()
    {
        const Json element = qrElement(R"({"qrCodeType": "data_matrix", "content": "标签", "textPosition": "none"})");
        // The copy is taken before painting, so that writing a default or a corrected value back
        // into the map would be noticed.
        const Json before = element;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[LabelSymbolGenerator\\] DataMatrix refused"));
        QCOMPARE(inkedPixelCount(paintedElement(element)), 0);
        QCOMPARE(element, before);
    }
};

QEMBRA_TEST_MAIN(TestLabelQrCodeElement)
#include "test_label_qrcode_element.moc"
