/*
 * Paints small table elements into off-screen images with paintLabelElement and judges them by
 * their pixels. The usual case overlays JSON keys on a default 3 × 3 table of 90 × 90 px, so a
 * cell is 30 px wide and high and a coordinate names its cell: (45, 45) is the middle of row 1,
 * column 1. Ink is looked for at single points, or counted and bounded within a cell, clear of the
 * lines. The alignment index and font colour cases call their parsing functions directly and paint
 * nothing.
 */
#include "elements/label_element_paint.h"
#include "elements/table_cell_text.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QtTest>

namespace {

// The exact fill expected behind a selected cell. Its red of 0xE8 is what lets white text (red
// 0xFF) be told apart from it, since blue is 0xFF in both.
const QColor selectedFill(0xE8, 0xF4, 0xFF);

// Builds the default table, then overwrites it key by key with `json`. A key given there replaces
// the default value whole, nested arrays included; a key left out keeps its default, so
// `{"height":120.0}` still gives a width of 90.
Json table(const char *json)
{
    Json element = decodeLabelJson(R"({"type":"table","id":"t","width":90.0,"height":90.0,"tableRows":3,
        "tableCols":3,"tableBorderWidth":2.0})");
    const Json extra = decodeLabelJson(json);
    for (const auto &[key, value] : extra.items())
        element[key] = value;
    return element;
}

// A 3 × 3 table whose region 2 × 2 is anchored at (0, 0).
Json mergedTable(const char *json = "{}")
{
    // In both span grids the anchor carries 2, the cells it covers carry 0 and the cells outside
    // the region carry 1. Keys in `json` are applied last, so they could replace the spans too.
    Json element = table(R"({"tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],
        "tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]]})");
    const Json extra = decodeLabelJson(json);
    for (const auto &[key, value] : extra.items())
        element[key] = value;
    return element;
}

// The picture stays 90 × 90 whatever size the element asks for: a taller table is cut off at the
// bottom. Cases that need another picture size call paintedOnWhite themselves.
QImage painted(const Json &element, const ElementPaintOptions &options = {})
{
    return paintedOnWhite(QSize(90, 90), [&](QPainter &painter) { paintLabelElement(painter, element, options); });
}

// Grows a rectangle by one pixel for each inked point found. Without ink the result is a null
// rectangle, so check isValid() before using its centre. The loops include bottom() and right()
// because QRect counts them as the last row and column inside.
QRect inkBounds(const QImage &image, QRect area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInked(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Each inked pixel adds 1, as the bool converts to 0 or 1. Both ends of the area are included, so
// QRect(4, 4, 22, 22) covers 4 to 25 on each axis.
int inkIn(const QImage &image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isInked(image, x, y);
    return count;
}

ElementPaintOptions selectedOptions()
{
    ElementPaintOptions options;
    options.selected = true;
    return options;
}

} // namespace

// Qt Test runs each private slot as a test function, except that a slot named with the ending
// `_data` supplies the rows for the slot of the same name without it.
class TestTableElement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnWeightsPlaceTheLines()
    {
        // Weights 1 and 3 over 100 px put the column line at 100 × 1 / 4 = 25; equal columns would
        // have put it at 50, which must stay blank. The two rows meet at y = 30, and x = 0 checks
        // the outer border.
        const Json element =
            table(R"({"width":100.0,"height":60.0,"tableRows":2,"tableCols":2,"tableColWeights":[1,3]})");
        const QImage image = paintedOnWhite(QSize(100, 60), [&](QPainter &p) { paintLabelElement(p, element, {}); });
        QVERIFY(isInked(image, 25, 15));
        QVERIFY(!isInked(image, 50, 15));
        QVERIFY(isInked(image, 60, 30));
        QVERIFY(isInked(image, 0, 15));
    }

    void mergedRegionHasOneOutlineAndOneText()
    {
        // The covered cells hold "Y" on purpose: if one were drawn, its ink would stretch the
        // bounds measured below and pull their centre away from the middle of the region, (30,
        // 30).
        const QImage image = painted(mergedTable(R"({"tableCellContents":[["X","Y",""],["Y","Y",""],["","",""]]})"));
        QVERIFY(!isInked(image, 30, 10)); // no line inside the region
        QVERIFY(!isInked(image, 10, 30));
        QVERIFY(isInked(image, 30, 75)); // the lines of the row below stay
        QVERIFY(isInked(image, 60, 15));
        QVERIFY(isInked(image, 15, 60));
        // The anchor's text is centred in the whole region; covered cells draw nothing.
        const QRect text = inkBounds(image, QRect(3, 3, 55, 55));
        // Without ink the rectangle is null and its centre says nothing, so this has to hold
        // before the two position checks.
        QVERIFY(text.isValid());
        QVERIFY(qAbs(text.center().x() - 30) <= 2);
        QVERIFY(qAbs(text.center().y() - 30) <= 3);
    }

    void selectedCellFillOnlyWhenSelected()
    {
        // Entries are row and column pairs. The short entry `[2]` sits beside a good one to show
        // that it does not stop cell (1, 1) from being filled.
        const Json element = table(R"({"tableCellSelection":[[1,1],[2]]})");
        QVERIFY(coloursClose(painted(element, selectedOptions()).pixel(45, 45), selectedFill, 0));
        QCOMPARE(QColor(painted(element, selectedOptions()).pixel(15, 15)), QColor(Qt::white));
        QCOMPARE(QColor(painted(element).pixel(45, 45)), QColor(Qt::white));
        // A covered cell in the selection fills nothing; its anchor listed fills the whole region.
        QCOMPARE(QColor(painted(mergedTable(R"({"tableCellSelection":[[1,1]]})"), selectedOptions()).pixel(45, 45)),
                 QColor(Qt::white));
        // (45, 45) lies in a covered cell and (15, 15) in the anchor, so both must show the fill,
        // while (75, 75) is in cell (2, 2) outside the region and stays white.
        const QImage region = painted(mergedTable(R"({"tableCellSelection":[[0,0]]})"), selectedOptions());
        QVERIFY(coloursClose(region.pixel(45, 45), selectedFill, 0));
        QVERIFY(coloursClose(region.pixel(15, 15), selectedFill, 0));
        QCOMPARE(QColor(region.pixel(75, 75)), QColor(Qt::white));
    }

    void cellStyles()
    {
        // The style grid mirrors the contents by row and column; null stands for a cell, or a
        // whole row, without a style of its own. Cell (0, 2) has null and serves as the plain
        // sample for the bold comparison.
        const Json element = table(R"({"fontSize":16.0,"tableCellContents":[["H","H","H"],["","",""],["","",""]],
            "tableCellTextStyle":[[{"fontColor":"ff0000"},{"fontWeight":true},null],null,null]})");
        const QImage image = painted(element);
        bool red = false;
        // High red with low green rules out the white ground as well as dark text, in which red is
        // low too.
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 27; ++x)
                red = red || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80);
        QVERIFY(red);
        // The same letter is measured through equal 24 × 24 windows 30 px apart, so the extra ink
        // in cell (0, 1) can only come from its weight.
        QVERIFY(inkIn(image, QRect(33, 3, 24, 24)) > inkIn(image, QRect(63, 3, 24, 24)));
    }

    void invertedTextIsWhiteWithoutAFillOfItsOwn()
    {
        const Json element = table(R"({"fontSize":16.0,"tableCellContents":[["H","",""],["","",""],["","",""]],
            "tableCellTextStyle":[[{"invert":true}]],"tableCellSelection":[[0,0]]})");
        const QImage image = painted(element, selectedOptions());
        // White text shows as pixels redder than the fill around it.
        int whiter = 0;
        // 0xF4 lies about midway between the fill's red 0xE8 and white's 0xFF, so a pixel counts
        // once it is at least about half covered by white. Blue stays 0xFF in any mix of the two,
        // whereas dark text would lower it.
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 27; ++x)
                whiter += qRed(image.pixel(x, y)) > 0xF4 && qBlue(image.pixel(x, y)) == 0xFF;
        QVERIFY(whiter > 5);
        QVERIFY(coloursClose(image.pixel(5, 5), selectedFill, 0));
    }

    void elementOpacityActsOnTextOnly()
    {
        // Cell (0, 0) takes the element's opacity of 50, while cell (0, 1) sets 100 for itself.
        // The second must come out fully black, which shows that a cell's opacity replaces the
        // element's and is not multiplied by it.
        Json element = table(R"({"fontSize":20.0,"fontColor":"000000","tableCellContents":[["H","H","",""]]})");
        element["tableCellTextStyle"] = decodeLabelJson(R"([[null,{"opacity":100}]])");
        element["opacity"] = 50;
        const QImage image = painted(element);
        int darkestHalf = 255, darkestFull = 255;
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 27; ++x) {
                // The darkest pixel stands for the solid part of a stroke and leaves antialiased
                // edges out. Black at 50 % over white gives a grey near 127, hence the range 110
                // to 145 below; x + 30 reads the same spot one cell to the right.
                darkestHalf = std::min(darkestHalf, qGray(image.pixel(x, y)));
                darkestFull = std::min(darkestFull, qGray(image.pixel(x + 30, y)));
            }
        QVERIFY(darkestHalf > 110 && darkestHalf < 145);
        QVERIFY(darkestFull < 20);
        QVERIFY(qGray(image.pixel(30, 45)) < 100); // outlines stay opaque
    }

    void fontSizes()
    {
        // The style is spliced into the JSON as text. The joined string is a temporary that lives
        // until the end of the full expression, so the pointer from c_str() stays valid while
        // `table` reads it.
        const auto cell = [](const char *style) {
            return painted(
                table((R"({"tableCellContents":[["Hg","",""]],"tableCellTextStyle":[[)" + std::string(style) + "]]}")
                          .c_str()));
        };
        // A size of 4 draws just like 6, so small sizes are raised to a lower limit. The scale
        // factor multiplies the size: 9 × 2.0 equals a plain 18.
        QCOMPARE(cell(R"({"fontSize":4.0})"), cell(R"({"fontSize":6.0})"));
        QCOMPARE(cell(R"({"fontSize":9.0,"textScaleFactor":2.0})"), cell(R"({"fontSize":18.0})"));
    }

    void reversedLines()
    {
        const auto cell = [](const char *text, bool reversed) {
            // A height of 120 gives rows of 40 px, enough for both lines of text. The 90 px
            // picture cuts off only part of the last row, which is empty.
            Json element = table(R"({"height":120.0})");
            element["tableCellContents"] = Json::array({Json::array({text, "", ""})});
            element["textReversed"] = reversed;
            return painted(element);
        };
        // Letters are reversed within each line while the lines keep their order: "ab" over "cd"
        // becomes "ba" over "dc", not "dc" over "ba". The second check makes sure that the flag
        // has a visible effect at all.
        QCOMPARE(cell("ab\ncd", true), cell("ba\ndc", false));
        QVERIFY(cell("ab\ncd", true) != cell("ab\ncd", false));
    }

    void lineLimit()
    {
        // Rows of 20 px hold one line of the default style; rows of 40 px hold three.
        const auto lines = [](double rowHeight) {
            Json element = table(R"({"tableRows":1,"tableCols":1,"width":60.0})");
            element["height"] = rowHeight;
            element["tableCellContents"] = Json::array({Json::array({"M\nM\nM\nM\nM"})});
            const QImage image =
                paintedOnWhite(QSize(60, int(rowHeight)), [&](QPainter &p) { paintLabelElement(p, element, {}); });
            // Counts drawn lines as runs of inked pixel rows, looking only at the middle 20 px of
            // the cell and leaving out 3 px at the top and bottom for the border.
            int bands = 0;
            bool inBand = false;
            for (int y = 3; y < rowHeight - 3; ++y) {
                const bool inked = inkIn(image, QRect(20, y, 20, 1)) > 0;
                // Adds 1 only on the step from a blank row to an inked one, so a letter several
                // pixels high counts once. Five lines are supplied, so 1 and 3 come from the limit
                // and not from the text.
                bands += inked && !inBand;
                inBand = inked;
            }
            return bands;
        };
        QCOMPARE(lines(20), 1);
        QCOMPARE(lines(40), 3);
    }

    void repeatedTextsDrawAsALoneOne_data()
    {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<QString>("text");
        QTest::newRow("centred") << QByteArray("{}") << "Kg 2.40";
        QTest::newRow("justified, reversed, two lines") << QByteArray(R"({"textAlign":3,"textReversed":true})")
                                                        << "one two three four\nfive";
        QTest::newRow("italic, line boxes near zero")
            << QByteArray(R"({"fontStyle":true,"lineSpacing":-8.99999})") << QString(300, QLatin1Char('c'));
    }
    // Cells of the same text and size share their layout: each is drawn exactly as the cell alone would be.
    void repeatedTextsDrawAsALoneOne()
    {
        QFETCH(QByteArray, style);
        QFETCH(QString, text);
        const std::string cell = text.toStdString();
        Json repeated = table(style.constData());
        repeated["tableCellContents"] = Json::array({Json::array({cell, cell, cell}), Json::array({cell, cell, cell}),
                                                     Json::array({cell, cell, cell})});
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                // The lone cell sits in the same grid at the same place, so any difference comes
                // from the other eight cells, be it a shared layout altered by an earlier draw or
                // text spilling over from a neighbour.
                Json alone = table(style.constData());
                alone["tableCellContents"] = Json::array({Json::array({"", "", ""}), Json::array({"", "", ""}),
                                                          Json::array({"", "", ""})});
                alone["tableCellContents"][row][col] = cell;
                // Starts 2 px inside the 30 px cell and is 26 px wide and high, which leaves the
                // lines out: row 1, column 2 is read from (62, 32).
                const QRect region(col * 30 + 2, row * 30 + 2, 26, 26);
                QCOMPARE(painted(repeated).copy(region), painted(alone).copy(region));
            }
    }

    void alignment()
    {
        // A single 90 px cell holds one narrow digit, so the centre of its ink shows the
        // alignment: near the left edge for 0, at about 45 for 1 and near the right edge for 2.
        const auto centreX = [](int align) {
            Json element = table(R"({"tableRows":1,"tableCols":1,"fontSize":12.0,"tableCellContents":[["1"]]})");
            element["textAlign"] = align;
            return inkBounds(painted(element), QRect(3, 3, 84, 84)).center().x();
        };
        QVERIFY(centreX(0) < 15);
        QVERIFY(qAbs(centreX(1) - 45) <= 2);
        QVERIFY(centreX(2) > 75);
    }

    void alignIndex_data()
    {
        // Numbers are rounded to the nearest index and then held within 0 to 3, so 2.4 gives 2,
        // 2.5 gives 3, 7 gives 3 and -2 gives 0. A value that is not a number, even the string
        // "1", falls back to 1, centred.
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<int>("index");
        QTest::newRow("2.4 right") << QByteArray(R"({"textAlign":2.4})") << 2;
        QTest::newRow("2.5 justified") << QByteArray(R"({"textAlign":2.5})") << 3;
        QTest::newRow("7 justified") << QByteArray(R"({"textAlign":7})") << 3;
        QTest::newRow("text centres") << QByteArray(R"({"textAlign":"1"})") << 1;
        QTest::newRow("-2 left") << QByteArray(R"({"textAlign":-2})") << 0;
        QTest::newRow("-0.5 left") << QByteArray(R"({"textAlign":-0.5})") << 0;
        QTest::newRow("null centres") << QByteArray(R"({"textAlign":null})") << 1;
    }
    void alignIndex()
    {
        QFETCH(QByteArray, style);
        QFETCH(int, index);
        QCOMPARE(tableTextAlignIndexFromMap(decodeLabelJson(style.constData())), index);
    }

    void fontColours_data()
    {
        // Short text is padded with zeros on the left, so "FF00" is read as 0000FF00's last six
        // digits, 00FF00, which is green. Longer text keeps its first six digits: "FF000000" is
        // red. Text that cannot be read gives the default dark grey, as does a missing value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("#ff0000") << "#ff0000" << QColor(255, 0, 0);
        QTest::newRow("FF0000") << "FF0000" << QColor(255, 0, 0);
        QTest::newRow("FF00 padded") << "FF00" << QColor(0, 255, 0);
        QTest::newRow("first six") << "FF000000" << QColor(255, 0, 0);
        QTest::newRow("unreadable") << "zz" << QColor(0x2F, 0x31, 0x33);
    }
    void fontColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(tableParseFontColor(text), colour);
        QCOMPARE(tableParseFontColor(std::nullopt), QColor(0x2F, 0x31, 0x33));
    }

    void editedCellTextIsLeftToTheEditor()
    {
        const Json element = table(R"({"fontSize":16.0,"tableCellContents":[["H","H",""],["","",""],["","",""]]})");
        ElementPaintOptions editing;
        editing.inlineEditing = true;
        editing.editingTableCell = TableCell{0, 0};
        const QImage image = painted(element, editing);
        QCOMPARE(inkIn(image, QRect(4, 4, 22, 22)), 0);
        QVERIFY(inkIn(image, QRect(34, 4, 22, 22)) > 0);
        // The cell stays set while only the flag is cleared: text is held back only when both name
        // an edit in progress, so a leftover cell index must not blank it.
        editing.inlineEditing = false;
        QVERIFY(inkIn(painted(element, editing), QRect(4, 4, 22, 22)) > 0);
    }

    void zeroWidthDrawsNothing() { QCOMPARE(inkedPixelCount(painted(table(R"({"width":0})"))), 0); }

    void styleOfWrongKindSkipsTheTable()
    {
        const Json element = table(R"({"tableCellContents":[["a"]],"tableCellTextStyle":[[{"fontSize":"big"}]]})");
        // The expected warning has to be announced before the paint call that logs it. Qt Test
        // also fails the function if the message never comes, so this line checks the warning as
        // well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[LabelElementPaint\\].*fontSize"));
        ElementPaintOptions options;
        QImage image(90, 90, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        // Only the return value matters here: a string where a number is needed makes the paint
        // call return false. The picture is never read, so it is not filled first.
        QVERIFY(!paintLabelElement(painter, element, options));
    }
};

QEMBRA_TEST_MAIN(TestTableElement)
#include "test_table_element.moc"
