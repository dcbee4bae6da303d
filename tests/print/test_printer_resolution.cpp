#include "support/test_main.h"

#include "print/printer_resolution.h"

#include <QtTest>

// The resolution a job's picture is drawn at for each resolution a label printer's driver may declare: its own up to
// 600 dpi, and above that one a rasteriser enlarges at least four times, so that no pixel is smoothed over dots, as
// long as that keeps 300 dpi; its own otherwise.
class TestPrinterResolution : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictureResolutionForEachPrinter_data()
    {
        QTest::addColumn<int>("declared"); // 0: none declared
        QTest::addColumn<double>("picture");
        QTest::newRow("none") << 0 << 300.0;
        for (const int own : {203, 300, 360, 406, 600})
            QTest::addRow("%d at its own", own) << own << double(own);
        // A division below 300 dpi would be coarser than a 203 dpi printer's pixels where a code needs them.
        for (const int own : {720, 900, 1100})
            QTest::addRow("%d at its own", own) << own << double(own);
        QTest::newRow("1200 four dots a pixel") << 1200 << 300.0;
        QTest::newRow("1300 four dots a pixel") << 1300 << 325.0;
        QTest::newRow("1440 four dots a pixel") << 1440 << 360.0;
        QTest::newRow("2400 four dots a pixel") << 2400 << 600.0;
        QTest::newRow("3000 five dots a pixel") << 3000 << 600.0;
        QTest::newRow("4800 eight dots a pixel") << 4800 << 600.0;
    }

    void pictureResolutionForEachPrinter()
    {
        QFETCH(int, declared);
        QFETCH(double, picture);
        QCOMPARE(jobDotsPerInch(declared > 0 ? std::optional<int>(declared) : std::nullopt), picture);
        // Every pixel a square of whole dots, one or at least four a side.
        if (declared > 0) {
            const double dotsAPixel = declared / picture;
            QCOMPARE(dotsAPixel, std::round(dotsAPixel));
            QVERIFY(dotsAPixel == 1 || dotsAPixel >= 4);
        }
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestPrinterResolution)
#include "test_printer_resolution.moc"
