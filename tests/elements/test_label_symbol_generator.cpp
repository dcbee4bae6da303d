#include "elements/label_symbol_generator.h"
#include "support/code_reading.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QPicture>
#include <QtTest>

Q_DECLARE_METATYPE(LabelSymbology)
Q_DECLARE_METATYPE(QrErrorCorrection)

namespace {

// Paints the symbol into `area` of a white picture with a quiet zone of 40 px all round.
QImage paintedSymbol(const LabelSymbolModules &symbol, const QSizeF &area)
{
    return paintedOnWhite((area + QSizeF(80, 80)).toSize(),
                          [&](QPainter &painter) { paintLabelSymbol(painter, QRectF(QPointF(40, 40), area), symbol); });
}

} // namespace

class TestLabelSymbolGenerator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesBack_data()
    {
        QTest::addColumn<LabelSymbology>("symbology");
        QTest::addColumn<QrErrorCorrection>("level");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedFormat");
        QTest::addColumn<QString>("expectedLevel");

        const auto M = QrErrorCorrection::Medium;
        const QSizeF bar(480, 160);
        const QSizeF square(300, 300);
        QTest::newRow("code128 keeps blanks and hyphen")
            << LabelSymbology::Code128 << M << " AB-12 " << bar << " AB-12 "
            << "Code128"
            << "";
        QTest::newRow("code39") << LabelSymbology::Code39 << M << "LABEL-39" << bar << "LABEL-39"
                                << "Code39"
                                << "";
        QTest::newRow("ean13 gets its check digit")
            << LabelSymbology::Ean13 << M << "400638133393" << bar << "4006381333931"
            << "EAN-13"
            << "";
        QTest::newRow("ean8 gets its check digit") << LabelSymbology::Ean8 << M << "9638507" << bar << "96385074"
                                                   << "EAN-8"
                                                   << "";
        QTest::newRow("upca gets its check digit")
            << LabelSymbology::UpcA << M << "03600029145" << bar << "036000291452"
            << "UPC-A"
            << "";
        QTest::newRow("itf") << LabelSymbology::Itf << M << "01234567" << bar << "01234567"
                             << "ITF"
                             << "";
        QTest::newRow("qr L") << LabelSymbology::QrCode << QrErrorCorrection::Low << "level L" << square << "level L"
                              << "QRCode"
                              << "L";
        QTest::newRow("qr M") << LabelSymbology::QrCode << M << "level M" << square << "level M"
                              << "QRCode"
                              << "M";
        QTest::newRow("qr Q") << LabelSymbology::QrCode << QrErrorCorrection::Quartile << "level Q" << square
                              << "level Q"
                              << "QRCode"
                              << "Q";
        QTest::newRow("qr H") << LabelSymbology::QrCode << QrErrorCorrection::High << "level H" << square << "level H"
                              << "QRCode"
                              << "H";
        QTest::newRow("qr non-Latin") << LabelSymbology::QrCode << M << QString::fromUtf8("标签 wörld") << square
                                      << QString::fromUtf8("标签 wörld") << "QRCode"
                                      << "M";
        QTest::newRow("pdf417 at security level 2")
            << LabelSymbology::Pdf417 << M << "PDF417 data 123" << QSizeF(480, 200) << "PDF417 data 123"
            << "PDF417"
            << "2";
        QTest::newRow("pdf417 non-Latin") << LabelSymbology::Pdf417 << M << QString::fromUtf8("标签")
                                          << QSizeF(480, 200) << QString::fromUtf8("标签") << "PDF417"
                                          << "2";
        QTest::newRow("data matrix") << LabelSymbology::DataMatrix << M << "DM 123456" << square << "DM 123456"
                                     << "DataMatrix"
                                     << "";
        QTest::newRow("aztec") << LabelSymbology::Aztec << M << "aztec text" << square << "aztec text"
                               << "Aztec"
                               << "";
        QTest::newRow("aztec non-Latin") << LabelSymbology::Aztec << M << QString::fromUtf8("标签") << square
                                         << QString::fromUtf8("标签") << "Aztec"
                                         << "";
    }

    void decodesBack()
    {
        QFETCH(LabelSymbology, symbology);
        QFETCH(QrErrorCorrection, level);
        QFETCH(QString, data);
        QFETCH(QSizeF, area);
        const LabelSymbolModules symbol = encodeLabelSymbol({symbology, level}, data);
        const ReadSymbol read = readSymbol(paintedSymbol(symbol, area));
        QTEST(read.text, "expectedText");
        QTEST(read.format, "expectedFormat");
        QFETCH(QString, expectedLevel);
        if (!expectedLevel.isEmpty())
            QCOMPARE(read.ecLevel, expectedLevel);
    }

    void refusesWhatTheSymbologyCannotCarry_data()
    {
        QTest::addColumn<LabelSymbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::newRow("itf odd digit count") << LabelSymbology::Itf << "12345";
        QTest::newRow("ean13 letters") << LabelSymbology::Ean13 << "ABCDEFGHIJKL";
        QTest::newRow("code128 non-Latin") << LabelSymbology::Code128 << QString::fromUtf8("标签");
        QTest::newRow("data matrix non-Latin") << LabelSymbology::DataMatrix << QString::fromUtf8("标签");
        QTest::newRow("qr too much data") << LabelSymbology::QrCode << QString(8000, QLatin1Char('a'));
        QTest::newRow("no data") << LabelSymbology::Pdf417 << QString();
        // Past the most any symbol of the symbology holds, refused before the generator sees it (Aztec's
        // encoder takes seconds for 80,000 characters).
        for (const SymbologyTraits &row : labelSymbologies())
            QTest::newRow(qPrintable(QStringLiteral("%1 past %2 characters").arg(row.name).arg(row.mostDataLength)))
                << row.symbology << QString(row.mostDataLength + 1, QLatin1Char('1'));
        QTest::newRow("aztec of 200,000 characters") << LabelSymbology::Aztec << QString(200'000, QLatin1Char('A'));
    }

    void refusesWhatTheSymbologyCannotCarry()
    {
        QFETCH(LabelSymbology, symbology);
        QFETCH(QString, data);
        QVERIFY_THROWS_EXCEPTION(LabelSymbolError, encodeLabelSymbol({symbology}, data));
    }

    // The limits are the symbologies' own: the largest QR symbol holds 7089 digits at level L.
    void theLargestSymbolIsNotRefused()
    {
        QCOMPARE(encodeLabelSymbol({LabelSymbology::QrCode, QrErrorCorrection::Low}, QString(7089, QLatin1Char('7')))
                     .columns,
                 177);
        QCOMPARE(encodeLabelSymbol({LabelSymbology::Code128}, QString(80, QLatin1Char('x'))).linear, true);
    }

    void oneDimensionalSymbolFillsTheWholeArea()
    {
        const LabelSymbolModules symbol = encodeLabelSymbol({LabelSymbology::Code128}, "123456");
        QVERIFY(symbol.linear);
        QCOMPARE(symbol.rows, 1);
        // Code 128 starts and ends with a bar, so the ink spans the area exactly.
        QCOMPARE(inkBounds(paintedSymbol(symbol, QSizeF(300, 50))), QRect(40, 40, 300, 50));
    }

    void twoDimensionalSymbolKeepsItsProportionsCentred()
    {
        const LabelSymbolModules symbol = encodeLabelSymbol({LabelSymbology::QrCode}, "123456");
        QCOMPARE(symbol.columns, 21);
        // 21 modules in a 211 × 105 area: 5 px per module, centred horizontally.
        QCOMPARE(inkBounds(paintedSymbol(symbol, QSizeF(211, 105))), QRect(40 + 53, 40, 105, 105));
    }

    void vectorDevicesDecodeToo()
    {
        // A picture records vector commands, as a PDF page does; its replay must read back.
        const LabelSymbolModules symbol = encodeLabelSymbol({LabelSymbology::DataMatrix}, "DM-2024");
        QPicture picture;
        QPainter recorder(&picture);
        paintLabelSymbol(recorder, QRectF(40.5, 40.25, 150, 150), symbol);
        recorder.end();
        const QImage image = paintedOnWhite({230, 230}, [&](QPainter &painter) { picture.play(&painter); });
        QCOMPARE(readSymbol(image).text, QStringLiteral("DM-2024"));
    }

    void cacheEncodesOncePerInputs()
    {
        const LabelSymbolResult first = cachedLabelSymbol({LabelSymbology::QrCode, QrErrorCorrection::High}, "cache");
        const LabelSymbolResult again = cachedLabelSymbol({LabelSymbology::QrCode, QrErrorCorrection::High}, "cache");
        const LabelSymbolResult otherLevel =
            cachedLabelSymbol({LabelSymbology::QrCode, QrErrorCorrection::Low}, "cache");
        QVERIFY(first.modules);
        QCOMPARE(again.modules.get(), first.modules.get());
        QVERIFY(otherLevel.modules.get() != first.modules.get());
    }

    void refusalIsCachedAndReportedOnce()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[LabelSymbolGenerator\\] ITF refused the data: .+"));
        const LabelSymbolResult first = cachedLabelSymbol({LabelSymbology::Itf}, "123");
        const LabelSymbolResult again = cachedLabelSymbol({LabelSymbology::Itf}, "123");
        QVERIFY(!first.modules);
        QVERIFY(!first.refusal.isEmpty());
        QCOMPARE(again.refusal, first.refusal);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelSymbolGenerator)
#include "test_label_symbol_generator.moc"
