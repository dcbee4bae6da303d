/*
 * Checks how shape elements are drawn, from the pattern arithmetic up to finished pixels.
 * lineStylePieces cuts a length into dashes and dots, buildLineStylePath lays such pieces along
 * the contours of a path, and paintedElement shows the result for a whole element map. The pixel
 * checks rest on a drawing box that lies 8 px inside the element, so 160 × 120 leaves 144 × 104.
 * Colours, fills, rounded corners and unusable input follow at the end.
 */
#include "elements/label_element_paint.h"
#include "elements/label_shape_element.h"
#include "model/map_readers.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QtTest>

using Pieces = QList<LineStylePiece>;
// Makes the type known to Qt's meta-type system, and with it a QList of it, so that the data
// tables can hold Pieces. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LineStylePiece)

namespace {

// Gives a black outline 2 px wide and sets no fill or corner radius; cases that need those add
// them to the returned map.
Json shape(const char *type, const char *style, double width = 160, double height = 120)
{
    Json element = decodeLabelJson(R"({"type":"shape","strokeColor":"000000","strokeWidth":2.0})");
    element["shapeType"] = type;
    element["lineStyle"] = style;
    element["width"] = width;
    element["height"] = height;
    return element;
}

// True when every inked pixel of `part` is inked in `whole` or lies next to one that is.
bool inkWithin(const QImage &part, const QImage &whole)
{
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            if (!isInked(part, x, y))
                continue;
            // One pixel of leeway in each direction allows for caps and soft edges that spill
            // slightly past the solid outline.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds are tested first, so that isInked is not asked about a pixel
                    // outside the image.
                    near = nx >= 0 && ny >= 0 && nx < whole.width() && ny < whole.height() && isInked(whole, nx, ny);
                }
            if (!near)
                return false;
        }
    // A picture without ink also ends up here, so callers have to check separately that something
    // was drawn.
    return true;
}

} // namespace

class TestShapeElement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pieces_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("strokeWidth");
        QTest::addColumn<Pieces>("expected");
        // A dash of 6 and a gap of 4 repeat every 10 px; the third dash would run from 20 to 26
        // and is cut at 24.
        QTest::newRow("dashed cut at the end") << "dashed" << 24.0 << 2.0 << Pieces{{0, 6}, {10, 16}, {20, 24}};
        // A dot of 2 and a gap of 4 repeat every 6 px; the third dot, 12 to 14, is cut at 13.
        QTest::newRow("dotted, dot as long as the stroke")
            << "dotted" << 13.0 << 2.0 << Pieces{{0, 2}, {6, 8}, {12, 13}};
        // Dash 6, gap 3, dot 2, gap 3: the pattern starts again at 14.
        QTest::newRow("dashdot") << "dashdot" << 25.0 << 2.0 << Pieces{{0, 6}, {9, 11}, {14, 20}, {23, 25}};
        // The gap after the dash ends exactly at 9, so no dot of zero length is added there.
        QTest::newRow("dashdot ends after a gap reaching the end") << "dashdot" << 9.0 << 2.0 << Pieces{{0, 6}};
        // Dots without length still move on by the gap of 4, so the walk reaches the end.
        QTest::newRow("dotted with no stroke width ends") << "dotted" << 9.0 << 0.0 << Pieces{{0, 0}, {4, 4}, {8, 8}};
        // The negative width counts as 0. Taken as it is, each step would be -10 + 4 = -6 and the
        // end would never be reached.
        QTest::newRow("dotted with a negative width ends")
            << "dotted" << 9.0 << -10.0 << Pieces{{0, 0}, {4, 4}, {8, 8}};
        QTest::newRow("solid has no pieces") << "solid" << 24.0 << 2.0 << Pieces{};
        QTest::newRow("unknown style has no pieces") << "wavy" << 24.0 << 2.0 << Pieces{};
    }
    void pieces()
    {
        QFETCH(QString, style);
        QFETCH(double, length);
        QFETCH(double, strokeWidth);
        QFETCH(Pieces, expected);
        QCOMPARE(lineStylePieces(style, length, strokeWidth), expected);
    }

    void dashedLineOf144()
    {
        const Pieces pieces = lineStylePieces("dashed", 144, 2);
        // Dashes start at 0, 10 and so on up to 140, which makes 15; the last has 4 px left.
        QCOMPARE(pieces.size(), 15);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(pieces.first(), (LineStylePiece{0, 6}));
        QCOMPARE(pieces[1], (LineStylePiece{10, 16}));
        QCOMPARE(pieces.last(), (LineStylePiece{140, 144}));
    }

    void patternDoesNotJoinAcrossTheClosingPoint()
    {
        // A 10 × 10 square is 40 long: dashes at 0, 10, 20 and 30, each one sub-path.
        QPainterPath square;
        square.addRect(0, 0, 10, 10);
        const QPainterPath dashed = buildLineStylePath(square, "dashed", 2);
        const QList<QPolygonF> parts = dashed.toSubpathPolygons();
        QCOMPARE(parts.size(), 4);
        for (const QPolygonF &part : parts) {
            qreal length = 0;
            // Adds up the segments, so the length is right however many points a dash is made of.
            for (int i = 1; i < part.size(); ++i)
                length += QLineF(part[i - 1], part[i]).length();
            QVERIFY(qAbs(length - 6) < 1e-6);
        }
        // Each contour is patterned from its own start.
        QPainterPath two = square;
        two.addRect(20, 0, 10, 10);
        QCOMPARE(buildLineStylePath(two, "dashed", 2).toSubpathPolygons().size(), 8);
    }

    void plainPaths()
    {
        // The diameter is the shorter side, 104, and the rest of the width is halved: (144 - 104)
        // / 2 = 20 on the left.
        QCOMPARE(buildLabelShapePath("circle", 144, 104).boundingRect(), QRectF(20, 0, 104, 104));
        // Starts at the apex and repeats it at the end, as the contour is closed.
        QCOMPARE(buildLabelShapePath("triangle", 100, 50).toFillPolygon(),
                 QPolygonF({QPointF(50, 0), QPointF(100, 50), QPointF(0, 50), QPointF(50, 0)}));
        QVERIFY(buildLabelShapePath("star", 100, 50).isEmpty());
    }

    void fiveShapesInFourStyles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("style");
        // Solid gets no rows of its own, as it is the yardstick inside each of the 15 cases.
        for (const char *type : {"line", "rect", "circle", "ellipse", "triangle"})
            for (const char *style : {"dashed", "dotted", "dashdot"})
                QTest::addRow("%s %s", type, style) << type << style;
    }
    void fiveShapesInFourStyles()
    {
        QFETCH(QString, type);
        QFETCH(QString, style);
        const QImage solid = paintedElement(shape(type.toUtf8(), "solid"));
        const QImage patterned = paintedElement(shape(type.toUtf8(), style.toUtf8()));
        const int solidInk = inkedPixelCount(solid);
        const int patternInk = inkedPixelCount(patterned);
        QVERIFY(solidInk > 100);
        // Round caps lengthen each piece by 1 px at both ends, so dashdot covers about 12 of 14
        // px, or 86 %, close to the upper limit of 90 %.
        QVERIFY2(patternInk > solidInk / 5 && patternInk < solidInk * 9 / 10,
                 qPrintable(QString("%1 of %2").arg(patternInk).arg(solidInk)));
        QVERIFY(inkWithin(patterned, solid));
    }

    void patternsOnALineSitWhereTheyShould()
    {
        // A 144 px line starting 8 px in, drawn along y = 8 of a 160 × 16 box, 2 px wide with round caps.
        const QImage dashed = paintedElement(shape("line", "dashed", 160, 16));
        QVERIFY(isInked(dashed, 8 + 3, 8));
        // The gap runs from 6 to 10, and the caps narrow it to 7 to 9, so 8 lies in the clear
        // part.
        QVERIFY(!isInked(dashed, 8 + 8, 8));
        QVERIFY(isInked(dashed, 8 + 13, 8));
        QVERIFY(isInked(dashed, 8 + 143, 8));
        const QImage dashdot = paintedElement(shape("line", "dashdot", 160, 16));
        QVERIFY(isInked(dashdot, 8 + 10, 8));
        // Between the dot ending at 11 and the dash starting at 14, the caps leave a single clear
        // pixel. The stroke covers rows 7 and 8, and one blank row of the two is enough.
        QVERIFY(!isInked(dashdot, 8 + 12, 7) || !isInked(dashdot, 8 + 12, 8));
        QVERIFY(isInked(dashdot, 8 + 17, 8));
    }

    void noShapeKeysDrawsNothingVisible()
    {
        const QImage image = paintedElement(decodeLabelJson(R"({"type":"shape"})"));
        // Without width and height, the element falls back to 80 × 60.
        QCOMPARE(image.size(), QSize(80, 60));
        QCOMPARE(inkedPixelCount(image), 0);
    }

    void strokeColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("plain") << "ff0000" << QColor(255, 0, 0);
        QTest::newRow("with #") << "#FF0000" << QColor(255, 0, 0);
        QTest::newRow("padded") << "12" << QColor(0, 0, 0x12);
        QTest::newRow("not hexadecimal") << "zzzzzz" << QColor(0, 0, 0);
        QTest::newRow("longer text") << "00ff00abc" << QColor(0, 255, 0);
        // The six characters are read as a signed number, -1, whose lower 24 bits are all set:
        // ffffff, which is white.
        QTest::newRow("negative, two's complement") << "-00001" << QColor(255, 255, 255);
    }
    void strokeColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        Json element = shape("rect", "solid");
        // A stroke of 6 px centred on the edge at x = 8 covers 5 to 11, so the pixel read below is
        // fully covered and can be compared exactly.
        element["strokeWidth"] = 6.0;
        element["strokeColor"] = text.toStdString();
        QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
        // A magenta ground tells a white stroke from one that was not drawn.
        image.fill(Qt::darkMagenta);
        QPainter painter(&image);
        paintLabelElement(painter, element, {});
        painter.end();
        QCOMPARE(QColor(image.pixel(8, 60)), expected);
    }

    void fills()
    {
        Json triangle = shape("triangle", "solid");
        triangle["strokeColor"] = "ff0000";
        triangle["fillMode"] = "fill";
        const QImage filled = paintedElement(triangle);
        // The inside is black although the stroke is red, so the fill does not take the stroke's
        // colour.
        QCOMPARE(QColor(filled.pixel(80, 90)), QColor(Qt::black));
        // The base of the triangle lies at 8 + 104 = 112 and keeps the stroke colour on top of the
        // fill.
        QVERIFY(coloursClose(filled.pixel(80, 112), QColor(255, 0, 0)));
        QCOMPARE(QColor(filled.pixel(12, 20)), QColor(Qt::white));

        Json line = shape("line", "solid", 160, 40);
        line["fillMode"] = "fill";
        const QImage lineImage = paintedElement(line);
        // The line runs at mid-height, y = 20; fill mode must not add ink above it.
        QVERIFY(!isInked(lineImage, 80, 15));
        QVERIFY(isInked(lineImage, 80, 20));
    }

    void cornerRadius()
    {
        Json sharp = shape("rect", "solid");
        sharp["cornerRadius"] = 0.0;
        QVERIFY(isInked(paintedElement(sharp), 8, 8));
        Json rounded = sharp;
        rounded["cornerRadius"] = 20.0;
        const QImage roundedImage = paintedElement(rounded);
        QVERIFY(!isInked(roundedImage, 9, 9));
        QVERIFY(isInked(roundedImage, 80, 8));
        // With radius 20, the corner arc is centred on (28, 28) and crosses the diagonal at 28 -
        // 14.1 = 13.9, so (14, 14) has ink while (9, 9) lies outside.
        QVERIFY(isInked(roundedImage, 14, 14));
        rounded["fillMode"] = "fill";
        QCOMPARE(QColor(paintedElement(rounded).pixel(80, 60)), QColor(Qt::black));

        // Dots of the general painter have round caps; the rounded painter's are flat, so less ink.
        Json dottedSharp = shape("rect", "dotted");
        dottedSharp["strokeWidth"] = 3.0;
        Json dottedRounded = dottedSharp;
        // Half a pixel hardly alters the outline but is enough to select the rounded painter, so
        // the difference in ink comes from the caps. A flat dot covers 3 × 3 = 9 px², a
        // round-capped one about 16.
        dottedRounded["cornerRadius"] = 0.5;
        QVERIFY(inkedPixelCount(paintedElement(dottedRounded)) < inkedPixelCount(paintedElement(dottedSharp)) * 3 / 4);
    }

    void circleIsCentredInTheDrawingBox()
    {
        const QImage image = paintedElement(shape("circle", "solid"));
        // A radius of 52 around (80, 60) puts the left edge at 28 and the top at 8.
        QVERIFY(isInked(image, 80 - 52, 60));
        QVERIFY(isInked(image, 80 + 51, 60));
        QVERIFY(isInked(image, 80, 8));
        QVERIFY(!isInked(image, 80 - 56, 60));
    }

    void unknownTypeDrawsNothing() { QCOMPARE(inkedPixelCount(paintedElement(shape("star", "solid"))), 0); }

    void wrongKindIsSkippedWithoutPainting()
    {
        Json element = shape("rect", "solid");
        element["strokeWidth"] = "thick";
        // Has to be set up before the painting. QtTest fails the case if no matching warning
        // arrives, so this also checks that the message names the offending key.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[LabelElementPaint\\].*strokeWidth"));
        QCOMPARE(inkedPixelCount(paintedElement(element)), 0);
    }
};

QEMBRA_TEST_MAIN(TestShapeElement)
#include "test_shape_element.moc"
