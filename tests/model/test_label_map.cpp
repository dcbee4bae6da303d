/*
 * Checks how a label's JSON map is turned into sizes, colours, paper names, fit scales and element
 * lists, and which stored values are defaulted, bounded or refused. Most tests come in pairs: a
 * method ending in _data fills a table with JSON text and expected results, and Qt Test runs the
 * method of the same name once per row. The text is parsed in the test body, so each row works on
 * a fresh map and no state passes between tests. Unlike the readers, holdLabelSidesWithinRange
 * changes the map it is given.
 */
#include "helper_label_maps.h"

#include "model/label_limits.h"
#include "model/label_map.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

class TestLabelMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With no keys stored, each reader has to supply its own default; the 40 by 30 size also has
    // to agree with the preset name.
    void emptyLabelReadsAsANewLabel()
    {
        const Json label = Json::object();
        QCOMPARE(labelWidthMm(label), 40.0);
        QCOMPARE(labelHeightMm(label), 30.0);
        QCOMPARE(labelName(label), QString());
        QCOMPARE(labelPaper(label), QString("gap"));
        QCOMPARE(labelSizePreset(label), QString("40x30mm"));
        QCOMPARE(labelColumns(label), 1);
        QCOMPARE(labelColumnSpacingMm(label), 2);
        QCOMPARE(labelHorizontalOffsetMm(label), 0.0);
        QCOMPARE(labelVerticalOffsetMm(label), 0.0);
        QCOMPARE(labelBackgroundColour(label), QColor(Qt::white));
        QCOMPARE(labelBackgroundAlpha(label), 1.0);
        QCOMPARE(labelBackgroundImagePath(label), std::nullopt);
        QCOMPARE(labelShape(label), 0);
        QCOMPARE(labelViewRotationQuarterTurns(label), 0);
        QCOMPARE(labelElementContentScale(label), 1.0);
        QVERIFY(labelElementMaps(label).empty());
        // Reading a default must not store it: the map is still empty after all the readers have
        // run.
        QCOMPARE(label, Json::object());
    }

    // A key holding null gives the same default as a missing key, and not the type error that text
    // or a list of the wrong kind would raise.
    void nullReadsAsAbsent()
    {
        const Json label =
            jsonFrom(R"({"width":null,"paper":null,"columns":null,"bgColor":null,"bgImagePath":null,"elements":null})");
        QCOMPARE(labelWidthMm(label), 40.0);
        QCOMPARE(labelPaper(label), QString("gap"));
        QCOMPARE(labelColumns(label), 1);
        QCOMPARE(labelBackgroundColour(label), QColor(Qt::white));
        QCOMPARE(labelBackgroundImagePath(label), std::nullopt);
        QVERIFY(labelElementMaps(label).empty());
    }

    void wholeNumbersAndClamps_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("turns");
        QTest::addColumn<double>("contentScale");
        // Columns are raised from 0 to 1 and the content scale from 0.1 to 0.25. Turns wrap round
        // instead of stopping at a bound, so -1 becomes 3, while a spacing of 0 is a valid value
        // and stays.
        QTest::newRow("below range")
            << R"({"columns":0,"columnSpacing":0,"viewRotationQuarterTurns":-1,"elementContentScale":0.1})" << 1 << 0
            << 3 << 0.25;
        // Columns stop at 10 and the content scale at 3. Five quarter turns are one full turn and
        // one more, so 1 is read; a spacing of 3.9 loses its fraction and is not rounded up to 4.
        QTest::newRow("above range")
            << R"({"columns":12,"columnSpacing":3.9,"viewRotationQuarterTurns":5,"elementContentScale":9})" << 10 << 3
            << 1 << 3.0;
        // Fractions are cut toward zero, so -1.5 becomes -1 and not -2. Eight quarter turns wrap
        // to 0, and the content scale is the one value here that keeps its fraction.
        QTest::newRow("reals cut")
            << R"({"columns":2.7,"columnSpacing":-1.5,"viewRotationQuarterTurns":8,"elementContentScale":1.5})" << 2
            << -1 << 0 << 1.5;
    }
    void wholeNumbersAndClamps()
    {
        QFETCH(QString, label);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        QFETCH(int, turns);
        QFETCH(double, contentScale);
        const Json map = jsonFrom(label);
        QCOMPARE(labelColumns(map), columns);
        QCOMPARE(labelColumnSpacingMm(map), spacing);
        QCOMPARE(labelViewRotationQuarterTurns(map), turns);
        QCOMPARE(labelElementContentScale(map), contentScale);
    }

    // The readers hold each side between 10 and 999 mm on their own, whatever the map stores, so
    // code that only reads a label never sees a side outside that range.
    void labelSidesAreBounded_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("as stored") << R"({"width":12.5,"height":999})" << 12.5 << 999.0;
        // Half a millimetre past the limit is already too much: 999.5 reads as 999.
        QTest::newRow("past the largest label") << R"({"width":2000,"height":999.5})" << 999.0 << 999.0;
        // Neither number fits a 32-bit integer, so the bound has to be applied while the side is
        // still a real number.
        QTest::newRow("huge") << R"({"width":1e308,"height":3e9})" << 999.0 << 999.0;
        QTest::newRow("negative") << R"({"width":-40,"height":-1e308})" << 10.0 << 10.0;
        QTest::newRow("below the smallest label") << R"({"width":0,"height":9.5})" << 10.0 << 10.0;
    }
    void labelSidesAreBounded()
    {
        QFETCH(QString, label);
        QFETCH(double, width);
        QFETCH(double, height);
        const Json map = jsonFrom(label);
        QCOMPARE(labelWidthMm(map), width);
        QCOMPARE(labelHeightMm(map), height);
    }

    // A stored side below the smallest label or past the largest is brought to that bound in the map, and named once
    // for the user; a side within, or one not stored, stays as it is.
    void sidesOutsideTheRangeAreHeld_data()
    {
        QTest::addColumn<QString>("label");
        // The expected report: each changed side as its key and the value it had before, joined
        // with commas, width ahead of height.
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("after");
        // Both limits belong to the range, so 999 and 10 are neither changed nor reported.
        QTest::newRow("within") << R"({"width":999,"height":10})" << "" << R"({"width":999,"height":10})";
        QTest::newRow("width") << R"({"width":2000,"height":30})" << "width 2000" << R"({"width":999.0,"height":30})";
        // The report shows the stored value and not the bound put in its place. Very large numbers
        // appear in exponent form, as the 1e+308 here and the 1e+06 further down.
        QTest::newRow("both") << R"({"width":1e308,"height":1000})" << "width 1e+308, height 1000"
                              << R"({"width":999.0,"height":999.0})";
        QTest::newRow("height 5") << R"({"width":40,"height":5})" << "height 5" << R"({"width":40,"height":10.0})";
        QTest::newRow("width 0, height -3.5") << R"({"width":0,"height":-3.5})" << "width 0, height -3.5"
                                              << R"({"width":10.0,"height":10.0})";
        QTest::newRow("below and past") << R"({"width":9.99,"height":1e6})" << "width 9.99, height 1e+06"
                                        << R"({"width":10.0,"height":999.0})";
        // Sides that are not stored are not filled in with their defaults, and other keys are left
        // alone.
        QTest::newRow("none stored") << R"({"name":"x"})" << "" << R"({"name":"x"})";
    }
    void sidesOutsideTheRangeAreHeld()
    {
        QFETCH(QString, label);
        QFETCH(QString, held);
        QFETCH(QString, after);
        Json map = jsonFrom(label);
        QStringList named;
        // The call returns the sides it changed and edits the map in the same step, so the report
        // and the map can both be checked after one run.
        for (const LabelSideHeld &side : holdLabelSidesWithinRange(map))
            named.append(QStringLiteral("%1 %2").arg(QLatin1String(side.key)).arg(side.stored));
        QCOMPARE(named.join(QStringLiteral(", ")), held);
        QCOMPARE(map, jsonFrom(after));
    }

    void anEmptyBackgroundPicturePathIsNoPicture()
    {
        QVERIFY(!labelBackgroundImagePath(jsonFrom(R"({"bgImagePath":""})")));
        QVERIFY(!labelBackgroundImagePath(jsonFrom(R"({"bgImagePath":null})")));
        // A path of a single space is kept as it stands, which shows that the reader does not trim
        // the text before deciding whether there is a picture.
        QCOMPARE(labelBackgroundImagePath(jsonFrom(R"({"bgImagePath":" "})")).value_or(QString()), QStringLiteral(" "));
    }

    // However negative the spacing, the strip of columns is never narrower than one label.
    void columnsNeverPassEachOther()
    {
        // No width is stored, so the default of 40 applies and -5 is well within what the columns
        // can overlap.
        QCOMPARE(labelColumnSpacingMm(jsonFrom(R"({"columnSpacing":-5})")), std::int64_t(-5));
        // The bound is the width cut to whole millimetres. At -40 each further column still adds
        // 0.5 mm to the strip; at -41 it would take 0.5 mm away.
        QCOMPARE(labelColumnSpacingMm(jsonFrom(R"({"width":40.5,"columnSpacing":-1000})")), std::int64_t(-40));
        // The bound follows the width as it is read, not as it is stored: 0 reads as 10, so the
        // spacing stops at -10. The stored -3e9 is also beyond a 32-bit integer.
        QCOMPARE(labelColumnSpacingMm(jsonFrom(R"({"width":0,"columnSpacing":-3e9})")), std::int64_t(-10));
    }

    void readableLabelKeys_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("readable");
        QTest::newRow("new label") << R"({"width":40.0,"height":30.0,"elements":[]})" << true;
        QTest::newRow("elements an object") << R"({"elements":{"a":{}}})" << false;
        QTest::newRow("elements holding a number") << R"({"elements":[3]})" << false;
        QTest::newRow("width text") << R"({"width":"40"})" << false;
        // A shape must be stored as a whole number; it is not cut the way columns and spacing are.
        QTest::newRow("shape real") << R"({"shape":1.5})" << false;
        QTest::newRow("background a list") << R"({"bgColor":[1]})" << false;
        // The check goes only as far as elements being a list of maps. A bad value inside an
        // element does not make the label unreadable.
        QTest::newRow("element keys unread") << R"({"elements":[{"x":"far"}]})" << true;
    }
    void readableLabelKeys()
    {
        QFETCH(QString, label);
        QFETCH(bool, readable);
        bool threw = false;
        // Rows expect both outcomes, so the throw is turned into a flag. Only LabelDataTypeError
        // is caught; another kind of exception would escape and fail the test.
        try {
            requireReadableLabelKeys(jsonFrom(label));
        } catch (const LabelDataTypeError &) {
            threw = true;
        }
        QCOMPARE(!threw, readable);
    }

    void paper_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("paper");
        QTest::newRow("gap") << "gap"
                             << "gap";
        QTest::newRow("black") << "black"
                               << "black";
        // Labels may still hold the older Chinese paper names. The reader maps them to the present
        // ones, so callers need to compare with gap and black only.
        QTest::newRow("older gap name") << "间隙纸"
                                        << "gap";
        QTest::newRow("older black name") << "黑标纸"
                                          << "black";
        // A name that is not known passes through and is not replaced by the default gap.
        QTest::newRow("other text unchanged") << "continuous"
                                              << "continuous";
    }
    void paper()
    {
        QFETCH(QString, stored);
        QFETCH(QString, paper);
        Json label = Json::object();
        // Json holds text as UTF-8, which toStdString produces, so the Chinese names survive the
        // trip.
        label["paper"] = stored.toStdString();
        QCOMPARE(labelPaper(label), paper);
    }

    void backgroundColour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("hash and upper case") << "#FF0000" << QColor(255, 0, 0);
        // Short text is filled with zeros on the left to six digits: 12 becomes 000012, which is a
        // faint blue and not a red.
        QTest::newRow("padded on the left") << "12" << QColor(0, 0, 0x12);
        // Only ff0000 counts; the digits after the sixth are dropped.
        QTest::newRow("first six read") << "ff00001234" << QColor(255, 0, 0);
        // Hashes are removed wherever they stand, before the digits are counted, which leaves
        // 2F3133.
        QTest::newRow("every hash removed") << "#2F#3133" << QColor(0x2f, 0x31, 0x33);
        // Text that is not hexadecimal falls back to the default white without an error, whereas a
        // colour that is not text at all is a type error.
        QTest::newRow("unreadable is white") << "zzzzzz" << QColor(Qt::white);
        QTest::newRow("empty pads to black") << "" << QColor(Qt::black);
    }
    void backgroundColour()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, colour);
        Json label = Json::object();
        label["bgColor"] = stored.toStdString();
        QCOMPARE(labelBackgroundColour(label), colour);
        // The stored digits carry no opacity, so the colour is always opaque here; opacity has its
        // own reader, labelBackgroundAlpha.
        QCOMPARE(labelBackgroundColour(label).alpha(), 255);
    }

    void editorFit_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("fitW");
        QTest::addColumn<double>("pixelsPerMm");
        QTest::addColumn<QSizeF>("canvasSize");
        // At a fit of 1 a millimetre takes 15 pixels, so the default 40 by 30 mm label gives 600
        // by 450.
        QTest::newRow("absent") << R"({})" << 1.0 << 1.0 << 15.0 << QSizeF(600, 450);
        // Half the fit gives 15 x 0.5 = 7.5 pixels per millimetre, hence 100 x 7.5 = 750 by 20 x
        // 7.5 = 150.
        QTest::newRow("half") << R"({"width":100,"height":20,"_editorFitScale":0.5})" << 0.5 << 0.5 << 7.5
                              << QSizeF(750, 150);
        // A fit as small as 0.01 is reported as stored, but drawing uses 1 in its place, which
        // gives 15 pixels again. The separate width fit of 0.2 affects neither the pixel scale nor
        // the canvas size.
        QTest::newRow("floor") << R"({"_editorFitScale":0.01,"_editorFitScaleW":0.2})" << 0.01 << 0.2 << 15.0
                               << QSizeF(600, 450);
        QTest::newRow("negative") << R"({"_editorFitScale":-3})" << -3.0 << -3.0 << 15.0 << QSizeF(600, 450);
    }
    void editorFit()
    {
        QFETCH(QString, label);
        QFETCH(double, stored);
        QFETCH(double, fitW);
        QFETCH(double, pixelsPerMm);
        QFETCH(QSizeF, canvasSize);
        const Json map = jsonFrom(label);
        QCOMPARE(labelEditorFitScale(map), stored);
        QCOMPARE(labelEditorFitScaleW(map), fitW);
        // No row stores a height fit, so this reader has to fall back to the overall one.
        QCOMPARE(labelEditorFitScaleH(map), stored);
        QCOMPARE(labelPixelsPerMillimetre(map), pixelsPerMm);
        QCOMPARE(labelCanvasSizePx(map), canvasSize);
    }

    // Placing new elements reads the fit as stored; drawing at it or undoing it floors each axis on its own.
    void recordedFitPerAxis_data()
    {
        QTest::addColumn<QString>("label");
        // In both point columns x stands for the width fit and y for the height fit.
        QTest::addColumn<QPointF>("stored");
        QTest::addColumn<QPointF>("effective");
        QTest::newRow("absent") << R"({})" << QPointF(1, 1) << QPointF(1, 1);
        // The width has its own fit of 0.2; the height has none and takes the overall 0.5.
        QTest::newRow("axes default to the fit")
            << R"({"_editorFitScale":0.5,"_editorFitScaleW":0.2})" << QPointF(0.2, 0.5) << QPointF(0.2, 0.5);
        QTest::newRow("floor on both") << R"({"_editorFitScale":0.001})" << QPointF(0.001, 0.001) << QPointF(1, 1);
        // Only the width is too small to draw at and becomes 1. The height keeps 0.4, so one bad
        // axis does not reset the other.
        QTest::newRow("floor on one axis")
            << R"({"_editorFitScaleW":0.01,"_editorFitScaleH":0.4})" << QPointF(0.01, 0.4) << QPointF(1, 0.4);
        QTest::newRow("negative") << R"({"_editorFitScale":-2})" << QPointF(-2, -2) << QPointF(1, 1);
    }
    void recordedFitPerAxis()
    {
        QFETCH(QString, label);
        QFETCH(QPointF, stored);
        QFETCH(QPointF, effective);
        const Json map = jsonFrom(label);
        // The outer brackets keep the comma inside the braces from being read as a separator
        // between macro arguments.
        QCOMPARE(labelStoredEditorFit(map), (LabelEditorFit{stored.x(), stored.y()}));
        QCOMPARE(labelEffectiveEditorFit(map), (LabelEditorFit{effective.x(), effective.y()}));
    }

    void fitTurnsMillimetresIntoCanvasPixels()
    {
        // Each axis is scaled by its own fit on top of the 15 pixels per millimetre: 40 x 0.5 x 15
        // = 300 and 30 x 0.2 x 15 = 90.
        QCOMPARE((LabelEditorFit{0.5, 0.2}.canvasPixels({40, 30})), QSizeF(300, 90));
        QCOMPARE(LabelEditorFit().canvasPixels({40, 30}), QSizeF(600, 450));
    }

    void elementsSkipNullEntries()
    {
        const Json label = jsonFrom(R"({"elements":[null,{"id":"a"},null,{"id":"b"}]})");
        const auto elements = labelElementMaps(label);
        QCOMPARE(elements.size(), std::size_t(2));
        // Dropping the nulls closes the gaps: the entry at index 3 of the stored list is at index
        // 1 of the result, so the two positions must not be mixed.
        QCOMPARE((*elements[1])["id"], Json("b"));
    }

    void wrongKindsAreTypeErrors_data()
    {
        QTest::addColumn<QString>("label");
        // Each row carries its reader as a function. The lambdas drop the result, so readers with
        // different return types fit in one column.
        QTest::addColumn<MapRead>("read");
        using Read = MapRead;
        QTest::newRow("width text") << R"({"width":"40"})" << Read([](const Json &m) { labelWidthMm(m); });
        QTest::newRow("columns text") << R"({"columns":"2"})" << Read([](const Json &m) { labelColumns(m); });
        // The kind of number counts, not its value: 1.0 is refused although it is whole.
        QTest::newRow("shape real") << R"({"shape":1.0})" << Read([](const Json &m) { labelShape(m); });
        // Quarter turns refuse a fraction too, while columns and spacing accept one and cut it.
        QTest::newRow("turns real") << R"({"viewRotationQuarterTurns":1.5})"
                                    << Read([](const Json &m) { labelViewRotationQuarterTurns(m); });
        QTest::newRow("paper number") << R"({"paper":1})" << Read([](const Json &m) { labelPaper(m); });
        QTest::newRow("colour number") << R"({"bgColor":16777215})"
                                       << Read([](const Json &m) { labelBackgroundColour(m); });
        QTest::newRow("fit text") << R"({"_editorFitScale":"1"})"
                                  << Read([](const Json &m) { labelPixelsPerMillimetre(m); });
        QTest::newRow("elements map") << R"({"elements":{}})" << Read([](const Json &m) { labelElementMaps(m); });
        // The first entry is valid, so this shows that the entries after it are checked as well.
        QTest::newRow("element number") << R"({"elements":[{},2]})" << Read([](const Json &m) { labelElementMaps(m); });
    }
    void wrongKindsAreTypeErrors()
    {
        QFETCH(QString, label);
        QFETCH(MapRead, read);
        // Readers take the map as const: a failed read cannot have changed it.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, read(jsonFrom(label)));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelMap)
#include "test_label_map.moc"
