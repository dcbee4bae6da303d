/*
 * Checks where placeLabelElements puts the elements of a label, working only on label JSON and the
 * returned transforms. Rows of JSON text go through decodeLabelJson, the result is placed, and the
 * free function corners() reduces each transform to one point for comparison. The later slots look
 * at a whole transform for size and rotation, then at damaged input: a bad entry drops out alone,
 * while a bad list raises. Expected numbers are export pixels at 15 per mm, and each row relies on
 * the defaults for the keys it leaves out.
 */
#include "print/label_element_placement.h"

#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

// Where each placement puts the element's top-left corner, in export pixels.
QList<QPointF> corners(const QList<LabelElementPlacement> &placements)
{
    // Mapping the local origin shows translation and fit, and rotation too, since a turned
    // element's origin moves. The order of the placements is kept, so tests also check the drawing
    // order.
    QList<QPointF> points;
    for (const LabelElementPlacement &placement : placements)
        points.append(placement.transform.map(QPointF(0, 0)));
    return points;
}

} // namespace

class TestLabelElementPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs corners() once per row here, matching the streamed values to the columns by
    // order and type.
    void corners_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QList<QPointF>>("expected");

        // Two columns of 40 mm with 2 mm spacing: the second column starts at 42 mm = 630 px.
        QTest::newRow("one column") << R"({"elements":[{"x":10,"y":20}]})" << QList<QPointF>{{10, 20}};
        QTest::newRow("column 0 repeats in every column")
            << R"({"columns":2,"elements":[{"x":10,"y":20,"column":0}]})" << QList<QPointF>{{10, 20}, {640, 20}};
        // An element without a column counts as column 0, so x 2 is drawn at 2 and 2 + 630 = 632,
        // while the column 1 element yields nothing.
        QTest::newRow("other columns are not drawn with several columns")
            << R"({"columns":2,"elements":[{"x":1,"column":1},{"x":2}]})" << QList<QPointF>{{2, 0}, {632, 0}};
        QTest::newRow("column 1 is not drawn with one column")
            << R"({"elements":[{"x":5,"column":1},{"x":6,"column":0}]})" << QList<QPointF>{{6, 0}};
        // One step to the left is a column and its gap, 42 mm or 630 px, so x 5 lands at -625.
        QTest::newRow("a negative column shifts left with one column")
            << R"({"elements":[{"x":5,"column":-1}]})" << QList<QPointF>{{5 - 630, 0}};
        // The spacing 3.7 is cut to 3, which makes a step of (20 + 3) × 15 = 345 px; the third
        // column starts at 690.
        QTest::newRow("spacing in whole mm") << R"({"columns":3,"columnSpacing":3.7,"width":20,"elements":[{}]})"
                                             << QList<QPointF>{{0, 0}, {345, 0}, {690, 0}};
        // Positions are divided by the fit: 10 / 0.5 = 20 and 20 / 0.5 = 40.
        QTest::newRow("fit 0.5 doubles positions")
            << R"({"_editorFitScale":0.5,"elements":[{"x":10,"y":20}]})" << QList<QPointF>{{20, 40}};
        // The key of one axis wins over the common one: y is 20 / 0.25 = 80, while x still uses
        // 0.5.
        QTest::newRow("fit per axis")
            << R"({"_editorFitScale":0.5,"_editorFitScaleH":0.25,"elements":[{"x":10,"y":20}]})"
            << QList<QPointF>{{20, 80}};
        // Dividing by 0.005 would throw x out to 2000; the width's fit is taken as 1 instead and x
        // stays 10.
        QTest::newRow("tiny fit counts as 1")
            << R"({"_editorFitScaleW":0.005,"_editorFitScaleH":0.5,"elements":[{"x":10,"y":20}]})"
            << QList<QPointF>{{10, 40}};
        // The fit applies to the element's own position and not to the column step: 630 + 10 / 0.5
        // = 650, not 1280.
        QTest::newRow("fit applies in every column")
            << R"({"columns":2,"_editorFitScale":0.5,"elements":[{"x":10}]})" << QList<QPointF>{{20, 0}, {650, 0}};
        QTest::newRow("null entries skipped, order kept")
            << R"({"elements":[null,{"x":1},{"x":2}]})" << QList<QPointF>{{1, 0}, {2, 0}};
        QTest::newRow("no elements") << "{}" << QList<QPointF>{};
    }

    void corners()
    {
        QFETCH(QString, map);
        QFETCH(QList<QPointF>, expected);
        const Json data = decodeLabelJson(map.toStdString());
        // The leading :: is needed, as the slot of the same name hides the free function inside
        // the class.
        const QList<QPointF> actual = ::corners(placeLabelElements(data));
        // A failed QCOMPARE returns from the slot, so the loop below can index both lists with one
        // counter.
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i) {
            // The tolerance is absolute because many expected coordinates are 0, where a relative
            // one would leave no room for rounding.
            QVERIFY2(qAbs(actual[i].x() - expected[i].x()) < 1e-9 && qAbs(actual[i].y() - expected[i].y()) < 1e-9,
                     qPrintable(QStringLiteral("placement %1 at %2,%3").arg(i).arg(actual[i].x()).arg(actual[i].y())));
        }
    }

    void firstLabelCorners_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::newRow("column 0 once, other columns left out")
            << R"({"columns":3,"elements":[{"x":10,"column":0},{"x":20,"column":1},{"x":30,"column":2}]})"
            << QList<QPointF>{{10, 0}};
        // Drawing only the first label drops the column shift: x stays 5 here, where the full
        // strip puts the same element at -625.
        QTest::newRow("a negative column stays in place")
            << R"({"elements":[{"x":5,"column":-1}]})" << QList<QPointF>{{5, 0}};
        // Two columns still give one placement, at 10 / 0.5 = 20 and 4 / 0.5 = 8.
        QTest::newRow("fit divided out") << R"({"columns":2,"_editorFitScale":0.5,"elements":[{"x":10,"y":4}]})"
                                         << QList<QPointF>{{20, 8}};
    }

    void firstLabelCorners()
    {
        QFETCH(QString, map);
        QFETCH(QList<QPointF>, expected);
        const Json data = decodeLabelJson(map.toStdString());
        QCOMPARE(::corners(placeLabelElements(data, LabelColumnsDrawn::FirstLabel)), expected);
    }

    void fitScalesTheElementsSize()
    {
        const Json data =
            decodeLabelJson(R"({"_editorFitScale":0.5,"elements":[{"x":10,"y":20,"width":30,"height":8}]})");
        // Mapping the element's unscaled box shows that the transform carries the fit for the size
        // as well: 30 × 8 becomes 60 × 16.
        const QTransform transform = placeLabelElements(data).at(0).transform;
        QCOMPARE(transform.mapRect(QRectF(0, 0, 30, 8)), QRectF(20, 40, 60, 16));
    }

    void rotationTurnsAboutTheElementsCentre()
    {
        const Json data = decodeLabelJson(
            R"({"_editorFitScale":0.5,"elements":[{"x":10,"y":20,"width":40,"height":20,"rotation":90}]})");
        const QTransform transform = placeLabelElements(data).at(0).transform;
        // Centre (20,10) of the element's box lands where the unrotated, scaled box has its centre.
        const QPointF centre = transform.map(QPointF(20, 10));
        // The fit makes the box 80 × 40 at (20,40), so its centre is (60,60), and turning must not
        // move it.
        QCOMPARE(centre, QPointF(20 + 40, 40 + 20));
        // Clockwise on screen: the top-left corner goes to the top-right of the turned box.
        const QPointF corner = transform.map(QPointF(0, 0));
        // From the centre the corner lies at (-40,-20); a quarter turn clockwise takes that to
        // (20,-40), which gives (80,20).
        QVERIFY(qAbs(corner.x() - (60 + 20)) < 1e-9 && qAbs(corner.y() - (60 - 40)) < 1e-9);
    }

    void damagedElementsAreLeftOut_data()
    {
        QTest::addColumn<QString>("damaged");
        // The damaged key the placement names in its warning, where it has one.
        QTest::addColumn<QString>("key");
        QTest::newRow("entry not a map") << "3" << QString();
        QTest::newRow("x as text") << R"({"x":"1"})" << "x";
        QTest::newRow("x as true") << R"({"x":true})" << "x";
        // The value equals a valid column, but its JSON kind is real, and that alone makes the
        // element damaged.
        QTest::newRow("column as real") << R"({"column":0.0})" << "column";
        QTest::newRow("rotation as text") << R"({"rotation":"90"})" << "rotation";
        QTest::newRow("id as number") << R"({"id":7})" << "id";
        // As deep as the reader lets an element of a label be (the label and its list take two levels).
        const int levels = labelJsonDepthLimit - 3;
        // The element's own map is the third level, so the nested lists under width reach the
        // limit exactly and the text still decodes.
        QTest::newRow("deep nesting")
            << QStringLiteral(R"({"width":%1%2})").arg(QString(levels, '['), QString(levels, ']')) << "width";
    }

    void damagedElementsAreLeftOut()
    {
        QFETCH(QString, damaged);
        QFETCH(QString, key);
        // The expectation must be set before the placing that logs the warning, and Qt Test fails
        // the row if the warning never comes. An entry that is no map has no key to name, so that
        // row expects nothing.
        if (!key.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[LabelExport\\] element 0 skipped: label key \"%1\" ").arg(key)));
        const Json data =
            decodeLabelJson(QStringLiteral(R"({"elements":[%1,{"id":"good","x":15.0}]})").arg(damaged).toStdString());
        const QList<LabelElementPlacement> placements = placeLabelElements(data);
        QCOMPARE(placements.size(), 1);
        // The id proves that the survivor is the second element, not the damaged one before it.
        QCOMPARE(readText(*placements[0].element, "id"), QStringLiteral("good"));
    }

    // Unlike one bad entry, a map in place of the whole list leaves nothing to skip to, so the
    // error reaches the caller.
    void elementsNotAListRaise()
    {
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, placeLabelElements(decodeLabelJson(R"({"elements":{"a":1}})")));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelElementPlacement)
#include "test_label_element_placement.moc"
