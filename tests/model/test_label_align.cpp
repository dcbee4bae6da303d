/*
 * Checks the geometry that moves label elements: the bounds of a rotated box, alignment to the
 * label, and distribution of a selection. QTest runs each slot once per row of its _data partner
 * where there is one. Alignment is tested first with plain numbers, then with sizes read from
 * JSON, where defaults and the editor fit take part. Distribution returns new positions keyed by
 * element id.
 */
#include "helper_label_maps.h"

#include "model/label_align.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

// An absolute tolerance is needed because the sine and cosine of 90° are inexact in floating
// point, so 20 may come out slightly off.
static bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

class TestLabelAlign : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void halfExtents_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("halfWidth");
        QTest::addColumn<double>("halfHeight");
        QTest::newRow("upright") << 100.0 << 40.0 << 0.0 << 50.0 << 20.0;
        QTest::newRow("half turn") << 100.0 << 40.0 << 180.0 << 50.0 << 20.0;
        // The half width is (w·|cos| + h·|sin|) / 2, so a quarter turn swaps 50 and 20, and the
        // 45° square gives (10 + 10) × 0.7071 / 2.
        QTest::newRow("quarter turn") << 100.0 << 40.0 << 90.0 << 20.0 << 50.0;
        QTest::newRow("negative quarter turn") << 100.0 << 40.0 << -270.0 << 20.0 << 50.0;
        QTest::newRow("square at 45") << 10.0 << 10.0 << 45.0 << 7.0710678118654755 << 7.0710678118654755;
    }
    void halfExtents()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, rotation);
        QFETCH(double, halfWidth);
        QFETCH(double, halfHeight);
        const QSizeF half = labelElementAabbHalfExtents(width, height, rotation);
        QVERIFY2(near(half.width(), halfWidth), qPrintable(QString::number(half.width())));
        QVERIFY2(near(half.height(), halfHeight), qPrintable(QString::number(half.height())));
    }

    void align_data()
    {
        QTest::addColumn<LabelWidgetEditType>("command");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPointF>("position");
        // A 100 × 40 element at (10, 20) on a 600 × 450 label.
        QTest::newRow("left") << LabelWidgetEditType::algin_left << 0.0 << QPointF(0, 20);
        QTest::newRow("right") << LabelWidgetEditType::algin_right << 0.0 << QPointF(500, 20);
        QTest::newRow("top") << LabelWidgetEditType::algin_top << 0.0 << QPointF(10, 0);
        QTest::newRow("bottom") << LabelWidgetEditType::algin_bottom << 0.0 << QPointF(10, 410);
        QTest::newRow("centre horizontally") << LabelWidgetEditType::algin_center_horizontal << 0.0 << QPointF(250, 20);
        QTest::newRow("centre vertically") << LabelWidgetEditType::algin_center_vertical << 0.0 << QPointF(10, 205);
        // The position is the corner of the unrotated box, but the turned box, 40 wide about the
        // same centre, has to meet the edge. Left puts the centre at x = 20, so x = 20 - 50 = -30;
        // right puts it at 600 - 20 = 580, so x = 530.
        QTest::newRow("left, quarter turn") << LabelWidgetEditType::algin_left << 90.0 << QPointF(-30, 20);
        QTest::newRow("right, quarter turn") << LabelWidgetEditType::algin_right << 90.0 << QPointF(530, 20);
        QTest::newRow("top, quarter turn") << LabelWidgetEditType::algin_top << 90.0 << QPointF(10, 30);
        QTest::newRow("bottom, quarter turn") << LabelWidgetEditType::algin_bottom << 90.0 << QPointF(10, 380);
        // A turn about the centre does not move the centre, so x is (600 - 100) / 2 = 250 at 33°
        // too.
        QTest::newRow("centre ignores rotation")
            << LabelWidgetEditType::algin_center_horizontal << 33.0 << QPointF(250, 20);
        QTest::newRow("distribute is no alignment")
            << LabelWidgetEditType::algin_all_horizontal << 0.0 << QPointF(10, 20);
        QTest::newRow("lock is no alignment") << LabelWidgetEditType::lock << 0.0 << QPointF(10, 20);
    }
    void align()
    {
        QFETCH(LabelWidgetEditType, command);
        QFETCH(double, rotation);
        QFETCH(QPointF, position);
        // Heights come before widths, for the label (450, 600) and for the element (40, then 100
        // after the rotation). Swapped numbers would still compile.
        const QPointF result = alignLabelElementToCanvasBounds(command, 450, 600, 40, rotation, 100, 10, 20);
        QVERIFY2(near(result.x(), position.x()) && near(result.y(), position.y()),
                 qPrintable(QStringLiteral("%1, %2").arg(result.x()).arg(result.y())));
    }

    void alignmentStaysInsideALabelShrunkToFit_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<LabelWidgetEditType>("command");
        QTest::addColumn<QPointF>("position");
        // Element defaults: 80 × 24 at (0, 0); a 40 × 30 mm label.
        QTest::newRow("right, no fit") << R"({})" << LabelWidgetEditType::algin_right << QPointF(520, 0);
        // The canvas has 600 / 40 = 15 pixels per millimetre. A fit of 0.5 halves it to 300 × 225
        // while the element keeps its size, so right gives 300 - 80 = 220, bottom 225 - 24 = 201
        // and centre (225 - 24) / 2 = 100.5.
        QTest::newRow("right, fit 0.5") << R"({"_editorFitScale":0.5})" << LabelWidgetEditType::algin_right
                                        << QPointF(220, 0);
        QTest::newRow("bottom, fit 0.5") << R"({"_editorFitScale":0.5})" << LabelWidgetEditType::algin_bottom
                                         << QPointF(0, 201);
        QTest::newRow("centre, fit 0.5") << R"({"_editorFitScale":0.5})" << LabelWidgetEditType::algin_center_vertical
                                         << QPointF(0, 100.5);
        // A fit this small counts as none, so the full 600 pixels apply and x is 520 again.
        QTest::newRow("fit at the floor")
            << R"({"_editorFitScale":0.005})" << LabelWidgetEditType::algin_right << QPointF(520, 0);
        // Here 100 × 15 × 0.4 is 600 pixels, so the label's own width must enter the result.
        QTest::newRow("wide label") << R"({"width":100,"height":20,"_editorFitScale":0.4})"
                                    << LabelWidgetEditType::algin_right << QPointF(520, 0);
    }
    void alignmentStaysInsideALabelShrunkToFit()
    {
        QFETCH(QString, label);
        QFETCH(LabelWidgetEditType, command);
        QFETCH(QPointF, position);
        const Json element = jsonFrom(R"({"id":"a","type":"text"})");
        QCOMPARE(alignLabelElementInLabel(command, jsonFrom(label), element), position);
    }

    void alignmentReadsTheElement()
    {
        const Json element = jsonFrom(R"({"x":5,"y":7,"width":100,"height":40,"rotation":90})");
        const QPointF left = alignLabelElementInLabel(LabelWidgetEditType::algin_left, Json::object(), element);
        // Ignoring the element's 90° rotation would give x = 0 here.
        QVERIFY(near(left.x(), -30));
        QCOMPARE(left.y(), 7.0);
    }

    void distributeHorizontally_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("positions");
        const QStringList abc{"a", "b", "c"};
        // The outer elements stay and the middle one is centred between their centres. These are 0
        // and 100, so b gets centre 50 and x = 50 - 20 / 2 = 40.
        QTest::newRow("middle moves to the centre line")
            << R"([{"id":"a","x":-5,"y":1,"width":10},{"id":"b","x":0,"y":2,"width":20},{"id":"c","x":90,"y":3,"width":20}])"
            << abc << "a:-5,1 b:40,2 c:90,3";
        QTest::newRow("sorted by centre")
            << R"([{"id":"far","x":300,"width":20},{"id":"near","x":0},{"id":"mid","x":20,"y":9}])"
            << QStringList{"far", "near", "mid"} << "far:300,0 mid:135,9 near:0,0";
        // Both b and a have centre 20. The sort must be stable: b comes first in the list and
        // stays, while a moves to centre 70, x = 50.
        QTest::newRow("equal centres keep list order")
            << R"([{"id":"b","x":10,"width":20},{"id":"a","x":0,"width":40},{"id":"c","x":100,"width":40}])" << abc
            << "a:50,0 b:10,0 c:100,0";
        QTest::newRow("only the listed ids")
            << R"([{"id":"a","x":0},{"id":"x","x":500},{"id":"b","x":10},{"id":"c","x":100}])" << abc
            << "a:0,0 b:50,0 c:100,0";
        // With fewer than three matching elements nothing is moved, and the result is empty rather
        // than holding the old positions.
        QTest::newRow("two elements") << R"([{"id":"a"},{"id":"b"}])" << QStringList{"a", "b"} << "";
        QTest::newRow("one listed id is no element") << R"([{"id":"a"},{"x":5},{"id":"b","x":9}])" << abc << "";
        // An element without an id is known by its index, as the canvas knows it.
        QTest::newRow("one without id") << R"([{"id":"a"},{"x":50},{"id":"b","x":10}])" << QStringList{"a", "1", "b"}
                                        << "1:50,0 a:0,0 b:25,0";
        QTest::newRow("nulls take no part") << R"([null,{"id":"a"},null,{"id":"b","x":9}])" << abc << "";
        QTest::newRow("not a list") << R"({"id":"a"})" << abc << "";
    }
    void distributeHorizontally()
    {
        QFETCH(QString, elements);
        QFETCH(QStringList, ids);
        QFETCH(QString, positions);
        const auto result = distributeLabelElementsToSelectionBoundsHorizontal(jsonFrom(elements),
                                                                               QSet<QString>(ids.begin(), ids.end()));
        QStringList texts;
        for (auto it = result.begin(); it != result.end(); ++it)
            texts << QStringLiteral("%1:%2,%3").arg(it.key()).arg(it.value().x()).arg(it.value().y());
        // Sorting makes the comparison independent of the order in which the result is walked, so
        // rows list their ids alphabetically.
        texts.sort();
        QCOMPARE(texts.join(' '), positions);
    }

    void anIdThatIsNoTextIsAnError()
    {
        // The number 3 is not converted to match the requested "3", nor is its element skipped:
        // the whole call throws.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 distributeLabelElementsToSelectionBoundsHorizontal(
                                     jsonFrom(R"([{"id":"a"},{"id":3,"x":5},{"id":"b","x":9}])"), {"a", "3", "b"}));
    }

    void distributeVertically()
    {
        // The default height 24 puts a's centre at 12 and c's is 120, so b goes to centre 66, y =
        // 66 - 5 = 61.
        const auto result = distributeLabelElementsToSelectionBoundsVertical(
            jsonFrom(
                R"([{"id":"a","x":1,"y":0},{"id":"b","x":2,"y":70,"height":10},{"id":"c","x":3,"y":100,"height":40}])"),
            {"a", "b", "c"});
        QCOMPARE(result.size(), 3);
        QCOMPARE(result["a"], QPointF(1, 0));
        QCOMPARE(result["b"], QPointF(2, 61));
        QCOMPARE(result["c"], QPointF(3, 100));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelAlign)
#include "test_label_align.moc"
