/*
 * Checks the path from data to a painted code symbol and the cache in front of it.
 * encodeLabelSymbol() turns text into modules or throws, paintLabelSymbol() draws them into an
 * area, and a decoder reads the picture back, so most rows test both halves at once. Further tests
 * measure ink and run lengths to check size, centring and whole-pixel modules. The cache tests
 * compare module pointers to tell a kept symbol from a newly encoded one. Cached symbols outlive a
 * single test, so the cache tests use data and levels of their own.
 */
#include "elements/label_symbol_generator.h"
#include "support/code_reading.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QPicture>
#include <QtTest>

// QTest keeps table columns as meta-type values, so the two enums are declared for use with
// addColumn() and QFETCH.
Q_DECLARE_METATYPE(LabelSymbology)
Q_DECLARE_METATYPE(QrErrorCorrection)

namespace {

// Paints the symbol into `area` of a white picture with a quiet zone of 40 px all round.
QImage paintedSymbol(const LabelSymbolModules &symbol, const QSizeF &area)
{
    return paintedOnWhite((area + QSizeF(80, 80)).toSize(),
                          [&](QPainter &painter) { paintLabelSymbol(painter, QRectF(QPointF(40, 40), area), symbol); });
}

// The symbol painted in `area` at the origin of a painter scaled by `scale` device pixels a unit and turned by
// `turn` degrees about the picture's centre, at a fraction of a pixel from it.
QImage paintedTurned(const LabelSymbolModules &symbol, const QSizeF &area, double scale, int turn, SymbolModuleGrid grid)
{
    // The longer side counts for both directions, so the symbol also fits after a quarter turn,
    // with about 60 pixels of margin at its ends.
    const int side = int(std::max(area.width(), area.height()) * scale) + 120;
    return paintedOnWhite({side, side}, [&](QPainter &painter) {
        // The fractions 0.37 and 0.61 keep the area off the pixel grid, so sharp module edges have
        // to come from the painting code and not from a lucky position. The area lies centred on
        // the origin, which makes the turn one about its centre.
        painter.translate(side / 2.0 + 0.37, side / 2.0 + 0.61);
        painter.rotate(turn);
        painter.scale(scale, scale);
        paintLabelSymbol(painter, QRectF(-area.width() / 2, -area.height() / 2, area.width(), area.height()), symbol,
                         grid);
    });
}

bool onlyBlackAndWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb pixel = image.pixel(x, y); pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255))
                return false;
    return true;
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
        // Blanks at both ends must survive, so trimming the data anywhere on the way would show
        // here.
        QTest::newRow("code128 keeps blanks and hyphen")
            << LabelSymbology::Code128 << M << " AB-12 " << bar << " AB-12 "
            << "Code128"
            << "";
        QTest::newRow("code39") << LabelSymbology::Code39 << M << "LABEL-39" << bar << "LABEL-39"
                                << "Code39"
                                << "";
        // The twelve digits weighted 1, 3, 1, 3 and so on add up to 89, so the thirteenth is 1,
        // completing 90.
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
        // The row passes the QR level Medium, yet the reader reports 2: PDF417's security level
        // does not come from that setting.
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
        // Rows with an empty level have none to check.
        if (!expectedLevel.isEmpty())
            QCOMPARE(read.ecLevel, expectedLevel);
    }

    void refusesWhatTheSymbologyCannotCarry_data()
    {
        QTest::addColumn<LabelSymbology>("symbology");
        QTest::addColumn<QString>("data");
        // ITF encodes digits in pairs, so the encoder refuses five of them. A caller that wants to
        // accept such data has to pad it first.
        QTest::newRow("itf odd digit count") << LabelSymbology::Itf << "12345";
        QTest::newRow("ean13 letters") << LabelSymbology::Ean13 << "ABCDEFGHIJKL";
        QTest::newRow("code128 non-Latin") << LabelSymbology::Code128 << QString::fromUtf8("标签");
        QTest::newRow("data matrix non-Latin") << LabelSymbology::DataMatrix << QString::fromUtf8("标签");
        QTest::newRow("qr too much data") << LabelSymbology::QrCode << QString(8000, QLatin1Char('a'));
        // Empty data is refused as well, not encoded as an empty symbol.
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
        // 177 is the side of QR version 40, the largest: 17 + 4 × 40. Digits take the least room
        // in a QR symbol, so this is the most characters it can hold, and a lower length limit
        // would wrongly turn it away.
        QCOMPARE(encodeLabelSymbol({LabelSymbology::QrCode, QrErrorCorrection::Low}, QString(7089, QLatin1Char('7')))
                     .columns,
                 177);
        QCOMPARE(encodeLabelSymbol({LabelSymbology::Code128}, QString(80, QLatin1Char('x'))).linear, true);
    }

    void oneDimensionalSymbolFillsTheWholeArea()
    {
        const LabelSymbolModules symbol = encodeLabelSymbol({LabelSymbology::Code128}, "123456");
        QVERIFY(symbol.linear);
        // A linear symbol is stored as a single row of modules, and painting stretches that row
        // over the height of the area.
        QCOMPARE(symbol.rows, 1);
        // Code 128 starts and ends with a bar, so the ink spans the area exactly.
        QCOMPARE(inkBounds(paintedSymbol(symbol, QSizeF(300, 50))), QRect(40, 40, 300, 50));
    }

    void twoDimensionalSymbolKeepsItsProportionsCentred()
    {
        const LabelSymbolModules symbol = encodeLabelSymbol({LabelSymbology::QrCode}, "123456");
        // 21 columns is the smallest QR symbol. The height allows 105 / 21 = 5 pixels a module and
        // the width about 10, so the smaller value decides; the spare width of 211 - 105 = 106 is
        // split into 53 on each side.
        QCOMPARE(symbol.columns, 21);
        // 21 modules in a 211 × 105 area: 5 px per module, centred horizontally.
        QCOMPARE(inkBounds(paintedSymbol(symbol, QSizeF(211, 105))), QRect(40 + 53, 40, 105, 105));
    }

    // On whole device pixels (a printer's dots) every module is the same whole number of pixels, the most that
    // lets the symbol fit its area, with nothing grey; where no pixel a module fits, or the turn is not a quarter,
    // the symbol is drawn as a fraction of its area.
    void wholeDevicePixelModules_data()
    {
        QTest::addColumn<LabelSymbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("turn");
        QTest::addColumn<bool>("whole");

        // Scales such as 0.4731 do not divide evenly into modules, so equal module widths cannot
        // come about by simply scaling the area.
        QTest::newRow("code128") << LabelSymbology::Code128 << "ABC-12345" << QSizeF(420, 60) << 0.4731 << 0 << true;
        QTest::newRow("code128 quarter turn") << LabelSymbology::Code128 << "ABC-12345" << QSizeF(420, 60) << 0.4731
                                              << 90 << true;
        QTest::newRow("ean13 three quarters") << LabelSymbology::Ean13 << "590123412345" << QSizeF(300, 80) << 1.37
                                              << 270 << true;
        QTest::newRow("qr") << LabelSymbology::QrCode << "Qembra dots" << QSizeF(150, 170) << 0.83 << 0 << true;
        QTest::newRow("data matrix half turn") << LabelSymbology::DataMatrix << "DM-42" << QSizeF(90, 90) << 0.77
                                               << 180 << true;
        QTest::newRow("pdf417") << LabelSymbology::Pdf417 << "PDF-417" << QSizeF(400, 120) << 0.61 << 0 << true;
        QTest::newRow("turned by 30 degrees") << LabelSymbology::Code128 << "ABC-12345" << QSizeF(420, 60) << 0.4731
                                              << 30 << false;
        // A QR symbol has at least 21 columns, so 15 pixels give a module 0.71 of a pixel at most,
        // and no whole pixel fits.
        QTest::newRow("less than a pixel a module") << LabelSymbology::QrCode << "Qembra dots" << QSizeF(15, 15) << 1.0
                                                    << 0 << false;
    }

    void wholeDevicePixelModules()
    {
        QFETCH(LabelSymbology, symbology);
        QFETCH(QString, data);
        QFETCH(QSizeF, area);
        QFETCH(double, scale);
        QFETCH(int, turn);
        QFETCH(bool, whole);
        const LabelSymbolModules symbol = encodeLabelSymbol({symbology}, data);
        const QImage image = paintedTurned(symbol, area, scale, turn, SymbolModuleGrid::WholeDevicePixels);
        if (!whole) {
            // The fallback must match the other grid mode pixel for pixel, so asking for whole
            // pixels changes nothing where they are impossible.
            QCOMPARE(image, paintedTurned(symbol, area, scale, turn, SymbolModuleGrid::AreaFraction));
            return;
        }
        QVERIFY(onlyBlackAndWhite(image));
        // The start is compared because EAN-13 adds a check digit: 590123412345 is read as
        // 5901234123457.
        QVERIFY(readSymbol(image).text.startsWith(data));
        // Modules run along the picture's rows when the symbol is upright or turned by a half, else down its
        // columns; a 1-D symbol's bars are read across only.
        const bool across = turn % 180 == 0;
        QList<int> runs = darkRunLengths(image, image.rect(), !across);
        // The rows of a 2-D symbol have to be whole pixels too, so its runs are taken in both
        // directions.
        if (!symbol.linear)
            runs += darkRunLengths(image, image.rect(), across);
        // The shortest dark run is taken as one module, and the others must be multiples of it. A
        // module drawn one pixel wider or narrower than the rest would break the division.
        const int module = *std::min_element(runs.cbegin(), runs.cend());
        QVERIFY(std::all_of(runs.cbegin(), runs.cend(), [module](int run) { return run % module == 0; }));
        // The room for one module in device pixels. A linear symbol is limited by its width alone,
        // a 2-D one by the tighter direction. For the EAN-13 row, with 95 modules, this is 300 /
        // 95 × 1.37, about 4.33.
        const double areaPixels = (symbol.linear ? area.width() / symbol.columns
                                                 : std::min(area.width() / symbol.columns, area.height() / symbol.rows))
                                  * scale;
        // Both bounds together require the largest whole number that fits: 4 passes for 4.33,
        // while 3 would waste room and 5 would overrun the area.
        QVERIFY2(module <= areaPixels && module + 1 > areaPixels,
                 qPrintable(QStringLiteral("%1 px a module where %2 fit").arg(module).arg(areaPixels)));
        // Centred in its area as the area places it.
        const QRect ink = inkBounds(image);
        // The same fractions as in paintedTurned(), so the two must be changed together. Moving
        // the symbol onto whole pixels can shift it slightly, hence the tolerance of one pixel.
        const QPointF areaCentre(image.width() / 2.0 + 0.37, image.height() / 2.0 + 0.61);
        QVERIFY(std::abs(QRectF(ink).center().x() - areaCentre.x()) <= 1);
        QVERIFY(std::abs(QRectF(ink).center().y() - areaCentre.y()) <= 1);
    }

    void vectorDevicesDecodeToo()
    {
        // A picture records vector commands, as a PDF page does; its replay must read back.
        const LabelSymbolModules symbol = encodeLabelSymbol({LabelSymbology::DataMatrix}, "DM-2024");
        QPicture picture;
        QPainter recorder(&picture);
        paintLabelSymbol(recorder, QRectF(40.5, 40.25, 150, 150), symbol);
        // Recording has to end before the picture is replayed; until then its commands are not
        // complete.
        recorder.end();
        // The replay picture leaves about 40 pixels of white around the symbol, whose area starts
        // at a fraction of a pixel.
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
        // Equal pointers mean that the second call handed out the kept symbol; equal contents
        // would not tell it from a second encoding. The error correction level belongs to the key,
        // so the same data at another level is a symbol of its own.
        QCOMPARE(again.modules.get(), first.modules.get());
        QVERIFY(otherLevel.modules.get() != first.modules.get());
    }

    void cacheKeepsWithinItsBudget()
    {
        // The largest QR symbols, each of other data: a count of entries would let a few hundred of them keep
        // gigabytes.
        const auto largeSymbol = [](int number) {
            // The number in front makes the data differ, and with 7000 sevens behind it the text
            // still stays below the 7089 digits that fit at level L.
            return cachedLabelSymbol({LabelSymbology::QrCode, QrErrorCorrection::Low},
                                     QString::number(number) + QString(7000, QLatin1Char('7')));
        };
        // Earlier tests may have left symbols in the cache, so the cost of one is measured as a
        // difference.
        const qint64 before = keptLabelSymbolKiB();
        const LabelSymbolResult first = largeSymbol(0);
        QVERIFY(first.modules);
        const qint64 symbolKiB = keptLabelSymbolKiB() - before;
        // Guards the count below as well: a symbol counted as 0 KiB would make the division fail.
        QVERIFY2(symbolKiB >= 256, qPrintable(QStringLiteral("a large symbol counted as %1 KiB").arg(symbolKiB)));
        // Enough symbols for twice the budget, so the cache has to drop some even if it was empty
        // at the start. The budget is checked after each insertion, not just at the end.
        const int symbols = int(2 * labelSymbolCacheKiB / symbolKiB) + 1;
        for (int number = 1; number <= symbols; ++number) {
            largeSymbol(number);
            QVERIFY2(keptLabelSymbolKiB() <= labelSymbolCacheKiB,
                     qPrintable(QStringLiteral("%1 KiB kept").arg(keptLabelSymbolKiB())));
        }
        // The latest is kept; the first gave way and is encoded again.
        QCOMPARE(largeSymbol(symbols).modules.get(), largeSymbol(symbols).modules.get());
        // The variable first still holds the old modules, so their address cannot be reused, and a
        // different pointer proves a new encoding.
        QVERIFY(largeSymbol(0).modules.get() != first.modules.get());
    }

    void refusalIsCachedAndReportedOnce()
    {
        // The warning must come at least once, or the test fails, so this data must not have been
        // refused through the cache before. One call covers one message; a second warning would
        // appear in the test output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[LabelSymbolGenerator\\] ITF refused the data: .+"));
        const LabelSymbolResult first = cachedLabelSymbol({LabelSymbology::Itf}, "123");
        const LabelSymbolResult again = cachedLabelSymbol({LabelSymbology::Itf}, "123");
        // A refusal arrives as a result without modules and with a reason, where
        // encodeLabelSymbol() throws. The second call must give the same reason.
        QVERIFY(!first.modules);
        QVERIFY(!first.refusal.isEmpty());
        QCOMPARE(again.refusal, first.refusal);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelSymbolGenerator)
#include "test_label_symbol_generator.moc"
