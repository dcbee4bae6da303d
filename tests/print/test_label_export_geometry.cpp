/*
 * Checks the sizes LabelExportCanvas derives from a label: the strip of columns in mm and export
 * pixels, the PDF page in points, and the print layout with its offsets. Each row's JSON is
 * decoded by label() and handed to the static functions, whose results are compared with numbers
 * worked out by hand. The steps build on each other: columns and spacing give the strip, quarter
 * turns may swap its sides, and the print offsets are added last. Values out of range are brought
 * into range, whereas values of the wrong JSON kind raise LabelDataTypeError.
 */
#include "print/label_export_canvas.h"

#include "model/label_map.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// Points per millimetre, about 2.835; the expected page sizes are millimetres times this.
constexpr double pt = 72.0 / 25.4;

Json label(const char *json)
{
    return decodeLabelJson(json);
}

} // namespace

class TestLabelExportGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void strip_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<int>("columns");
        // The two mm columns describe the strip before any turn; only rotatedPx and the PDF page
        // follow the view rotation.
        QTest::addColumn<double>("stripWidthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<QSizeF>("unrotatedPx");
        QTest::addColumn<QSizeF>("rotatedPx");

        QTest::newRow("defaults") << "{}" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
        // A null counts as a missing key, not as a wrong kind, so it does not raise.
        QTest::newRow("nulls take defaults") << R"({"width":null,"height":null,"columns":null,"columnSpacing":null})"
                                             << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
        // The column count is held between 1 and 10, so 0 and -4 both become 1.
        QTest::newRow("columns 0") << R"({"columns":0})" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
        QTest::newRow("columns negative")
            << R"({"columns":-4})" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
        // Cut to ten columns: 10 × 40 + 9 × 2 = 418 mm, or 6270 px.
        QTest::newRow("columns 11") << R"({"columns":11})" << 10 << 418.0 << 30.0 << QSizeF(6270, 450)
                                    << QSizeF(6270, 450);
        // The fraction is dropped, not rounded: 2 × 40 + 2 = 82 mm, where three columns would give
        // 124.
        QTest::newRow("columns 2.9") << R"({"columns":2.9})" << 2 << 82.0 << 30.0 << QSizeF(1230, 450)
                                     << QSizeF(1230, 450);
        // Whole millimetres again, so the strip is 82 mm and not 82.5.
        QTest::newRow("spacing 2.5 counts as 2")
            << R"({"columns":2,"columnSpacing":2.5})" << 2 << 82.0 << 30.0 << QSizeF(1230, 450) << QSizeF(1230, 450);
        // Spacing lies only between columns, and a single column has no gap to widen.
        QTest::newRow("spacing ignored with one column")
            << R"({"columnSpacing":9})" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
        QTest::newRow("three columns") << R"({"columns":3,"width":40})" << 3 << 124.0 << 30.0 << QSizeF(1860, 450)
                                       << QSizeF(1860, 450);
        // An odd number of quarter turns swaps width and height, 600 × 450 to 450 × 600, and
        // leaves the mm totals alone.
        QTest::newRow("quarter turn") << R"({"viewRotationQuarterTurns":1})" << 1 << 40.0 << 30.0 << QSizeF(600, 450)
                                      << QSizeF(450, 600);
        QTest::newRow("three quarter turns") << R"({"viewRotationQuarterTurns":3,"width":100,"height":150})" << 1
                                             << 100.0 << 150.0 << QSizeF(1500, 2250) << QSizeF(2250, 1500);
        QTest::newRow("four turns are none")
            << R"({"viewRotationQuarterTurns":4})" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
        // In C++ -1 % 4 is -1, so negative turns have to be brought into 0 to 3 before they are
        // compared with 1 or 3.
        QTest::newRow("minus one is three")
            << R"({"viewRotationQuarterTurns":-1})" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(450, 600);
        // The fit belongs to the placing of elements; if it reached the strip, the paper size
        // would change with the editor's view.
        QTest::newRow("fit does not change the strip")
            << R"({"_editorFitScale":0.5})" << 1 << 40.0 << 30.0 << QSizeF(600, 450) << QSizeF(600, 450);
    }

    void strip()
    {
        QFETCH(QString, map);
        QFETCH(int, columns);
        QFETCH(double, stripWidthMm);
        QFETCH(double, heightMm);
        QFETCH(QSizeF, unrotatedPx);
        QFETCH(QSizeF, rotatedPx);
        // The bytes from toUtf8() live until the end of this statement, so label() has to finish
        // decoding before it returns.
        const Json data = label(map.toUtf8().constData());

        QCOMPARE(labelColumns(data), columns);
        QCOMPARE(LabelExportCanvas::totalStripWidthMm(data), stripWidthMm);
        QCOMPARE(LabelExportCanvas::totalHeightMm(data), heightMm);
        QCOMPARE(LabelExportCanvas::sizeLogicalUnrotated(data), unrotatedPx);
        QCOMPARE(LabelExportCanvas::sizeLogical(data), rotatedPx);

        const PdfPageFormat page = LabelExportCanvas::pdfPageFormat(data);
        // The page comes from the turned size: 600 px / 15 = 40 mm, about 113.39 pt.
        QCOMPARE(QSizeF(page.width, page.height), rotatedPx / 15.0 * pt);
        QCOMPARE(page.margins, QMarginsF());
    }

    void defaultPageIsAbout113By85Points()
    {
        const PdfPageFormat page = LabelExportCanvas::pdfPageFormat(Json::object());
        // Literal numbers, rounded to a hundredth of a point, keep this check independent of the
        // pt constant above.
        QCOMPARE(qRound(page.width * 100), 11339);
        QCOMPARE(qRound(page.height * 100), 8504);
    }

    void printLayout_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<double>("pageHeight");

        // The default label's page before turns and offsets, about 113.39 × 85.04 pt.
        const double w = 40 * pt, h = 30 * pt;
        QTest::newRow("no offsets") << "{}" << 0.0 << 0.0 << w << h;
        // A negative offset neither moves the label nor makes the page smaller than the label.
        QTest::newRow("negative offsets count as 0") << R"({"hOffset":-3,"vOffset":-1.5})" << 0.0 << 0.0 << w << h;
        // The offset appears twice: the label moves right by 3 mm, about 8.50 pt, and the page
        // grows as much, to about 121.89 pt, so the right edge is not cut off.
        QTest::newRow("hOffset 3") << R"({"hOffset":3})" << 3 * pt << 0.0 << w + 3 * pt << h;
        QTest::newRow("both offsets") << R"({"hOffset":2,"vOffset":1.5})" << 2 * pt << 1.5 * pt << w + 2 * pt
                                      << h + 1.5 * pt;
        // The sides are swapped first and hOffset is then added to the new width: 85.04 + 8.50 =
        // 93.54 pt wide, 113.39 pt high.
        QTest::newRow("offsets are not turned")
            << R"({"hOffset":3,"viewRotationQuarterTurns":1})" << 3 * pt << 0.0 << h + 3 * pt << w;
    }

    void printLayout()
    {
        QFETCH(QString, map);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, pageWidth);
        QFETCH(double, pageHeight);
        const Json data = label(map.toUtf8().constData());

        const PdfPrintLayout layout = LabelExportCanvas::pdfPrintLayout(data);
        // QCOMPARE allows doubles a relative error only, so a row that expects 0 needs an exact 0.
        QCOMPARE(layout.left, left);
        QCOMPARE(layout.top, top);
        QCOMPARE(layout.pageWidth, pageWidth);
        QCOMPARE(layout.pageHeight, pageHeight);
        // The page format with offsets must agree with the layout, or the label would be placed
        // for a page of another size.
        const PdfPageFormat page = LabelExportCanvas::pdfPageFormatWithPrintOffset(data);
        QCOMPARE(QSizeF(page.width, page.height), QSizeF(pageWidth, pageHeight));
        QCOMPARE(page.margins, QMarginsF());
    }

    void hOffset3WidensThePageByAbout8Point5()
    {
        const PdfPrintLayout layout = LabelExportCanvas::pdfPrintLayout(label(R"({"hOffset":3})"));
        QCOMPARE(qRound(layout.left * 100), 850);
    }

    void wrongKindsRaise_data()
    {
        QTest::addColumn<QString>("map");
        QTest::newRow("width as text") << R"({"width":"40"})";
        QTest::newRow("columns as text") << R"({"columns":"2"})";
        // Turns must be a JSON integer, so even 1.0 raises, although columns accept 2.9.
        QTest::newRow("rotation as real") << R"({"viewRotationQuarterTurns":1.0})";
        QTest::newRow("offset as bool") << R"({"hOffset":true})";
    }

    void wrongKindsRaise()
    {
        QFETCH(QString, map);
        const Json data = label(map.toUtf8().constData());
        // One call is enough for all rows, because the print layout depends on the label's size,
        // columns, turns and offsets.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, LabelExportCanvas::pdfPrintLayout(data));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelExportGeometry)
#include "test_label_export_geometry.moc"
