/*
 * Paints text, time and serial number elements from small JSON maps and checks what reaches the
 * image. Ink counts, ink bounds and single pixels are compared with numbers worked out from the
 * box, or with a second picture that has to be identical. The block reported by
 * labelTextLikeDrawnBlock is checked too, as grounds and alignment are placed by it. Later cases
 * commit an in-place edit to a map and look at the keys it leaves behind. A slot ending in _data
 * fills the rows for the slot of the same name, and no case depends on what another one left.
 */
#include "elements/label_element_paint.h"
#include "elements/label_text_like_elements.h"
#include "elements/label_text_like_paint.h"
#include "model/label_italic_slant.h"
#include "model/map_readers.h"
#include "model/qt_text_engine.h"
#include "model/text_label_text_metrics.h"
#include "model/time_content.h"
#include "platform/translations.h"
#include "support/code_reading.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

// The keys are the text of a whole JSON object, braces included.
Json textElement(const char *keys)
{
    return elementMap("text", keys);
}

// A black square glyph, solid in its middle, so that colours can be read there.
const char *const solidGlyph = R"({"content": "■", "fontSize": 40, "width": 80, "height": 60})";

// Reads the pixel in the middle of the ink bounds, so the ink has to be solid there: a ring-shaped
// glyph would give the colour of the ground instead.
QColor colourAtInkCentre(const Json &element)
{
    const QImage image = paintedElement(element);
    return image.pixelColor(inkBounds(image).center());
}

ElementPaintOptions editing()
{
    ElementPaintOptions options;
    options.inlineEditing = true;
    return options;
}

} // namespace

class TestLabelTextElement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void absentContentShowsTheHintEmptyShowsNothing()
    {
        // What counts is whether the key exists. A map without "content" is drawn with the hint,
        // while a "content" holding an empty string is respected as the user's text and leaves no
        // ink.
        QVERIFY(inkedPixelCount(paintedElement(textElement(R"({"width": 300, "height": 40})"))) > 0);
        QCOMPARE(inkedPixelCount(paintedElement(textElement(R"({"content": "", "width": 300, "height": 40})"))), 0);
        // Compared through the translation key, not a literal, so the check holds whatever
        // language is loaded.
        QCOMPARE(LabelTextElement::shownText(textElement("{}")), trKey("text_label_edit_hint"));
    }

    void editableElementsLookAnewOnceTheirEditEnds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("text") << "text";
        QTest::newRow("serial number") << "serial_number";
        QTest::newRow("time") << "time";
    }

    // Drawn under its in-place editor, an element hides its text; the same map at rest, selected or not, shows it
    // again: the picture kept from the edit is never the one at rest.
    void editableElementsLookAnewOnceTheirEditEnds()
    {
        QFETCH(QString, type);
        const Json element = elementMap(type.toUtf8().constData(), R"({"content": "Kept 42", "fontSize": 20,
            "width": 160, "height": 40})");
        for (const bool selected : {false, true}) {
            ElementPaintOptions options = editing();
            options.selected = selected;
            // Takes the options by reference, so clearing inlineEditing below changes what this
            // same callable draws. With a copy, the second painting would still be the editing one
            // and find no ink.
            const auto paint = [&](QPainter &painter) { paintLabelElement(painter, element, options); };
            // The editing picture has to be painted first: a picture wrongly kept from it could
            // then turn up in the painting at rest, which must have ink.
            QCOMPARE(inkedPixelCount(paintedOnWhite(QSize(160, 40), paint)), 0);
            options.inlineEditing = false;
            QVERIFY(inkedPixelCount(paintedOnWhite(QSize(160, 40), paint)) > 0);
        }
    }

    void fontColour_data()
    {
        QTest::addColumn<QString>("fontColor");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("plain") << "ff0000" << QColor(255, 0, 0);
        QTest::newRow("with #") << "#ff0000" << QColor(255, 0, 0);
        // "fff" becomes "000fff", which gives red 0x00, green 0x0f = 15 and blue 0xff = 255, not
        // the white of CSS shorthand.
        QTest::newRow("short text is padded on the left") << "fff" << QColor(0, 15, 255);
        // Taking the last six characters instead would give "0000ff", which is blue.
        QTest::newRow("first six characters") << "ff0000ff" << QColor(255, 0, 0);
        QTest::newRow("not hexadecimal is black") << "zz0000" << QColor(0, 0, 0);
    }

    void fontColour()
    {
        QFETCH(QString, fontColor);
        Json element = textElement(solidGlyph);
        element["fontColor"] = fontColor.toStdString();
        QFETCH(QColor, expected);
        QVERIFY(coloursClose(colourAtInkCentre(element), expected, 2));
    }

    void opacity_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("grey"); // at the glyph's centre; -1: nothing drawn
        QTest::newRow("above 100 is opaque") << 150.0 << 0;
        QTest::newRow("100") << 100.0 << 0;
        // Black at 50 % over white leaves 255 / 2 = 127.5, hence 127 with the tolerance of 2 used
        // below.
        QTest::newRow("half") << 50.0 << 127;
        QTest::newRow("below 0 draws nothing") << -5.0 << -1;
    }

    void opacity()
    {
        QFETCH(double, opacity);
        QFETCH(int, grey);
        Json element = textElement(solidGlyph);
        element["opacity"] = opacity;
        // Without ink there are no bounds to take a centre from, so these rows are settled by the
        // count alone.
        if (grey < 0) {
            QCOMPARE(inkedPixelCount(paintedElement(element)), 0);
            return;
        }
        const QImage image = paintedElement(element);
        // The centre is taken from an opaque painting of the same glyph, so the place sampled does
        // not depend on how much ink survives the fading.
        QVERIFY(std::abs(qGray(image.pixel(inkBounds(paintedElement(textElement(solidGlyph))).center())) - grey) <= 2);
    }

    void invertedGroundHugsTheText()
    {
        const Json element =
            textElement(R"({"content": "Hi", "invert": true, "fontSize": 20, "width": 300, "height": 60})");
        const QImage image = paintedElement(element);
        // The second argument tells whether the element is being edited in place; here it is at
        // rest.
        const QRectF block = labelTextLikeDrawnBlock(element, false);
        // Left aligned, centred vertically, one line of 20 + 2 px, as wide as the text only.
        QCOMPARE(block.left(), 3.0);
        QCOMPARE(block.height(), 22.0);
        // Half of the box height of 60.
        QCOMPARE(block.center().y(), 30.0);
        QVERIFY(block.width() > 10 && block.width() < 60);
        // The width comes from font metrics and may be fractional, so the block is grown to whole
        // pixels before it is compared with the ink.
        QCOMPARE(inkBounds(image), block.toAlignedRect());
        // A block narrower than 60 ends less than 30 px from its centre, so a pixel 40 px to the
        // right is at least 10 px past the ground and must be blank.
        QVERIFY(!isInked(image, int(block.center().x()) + 40, 30));
    }

    void invertedTextFadesAsOnePicture()
    {
        Json element = textElement(solidGlyph);
        element["invert"] = true;
        element["opacity"] = 50;
        const QImage image = paintedElement(element);
        const QRect ground = inkBounds(image);
        // The ground is half black; the white glyph on it stays white instead of greying.
        QVERIFY(std::abs(qGray(image.pixel(ground.topLeft() + QPoint(1, 1))) - 127) <= 2);
        // Were ground and glyph faded one after the other, white at 50 % over the grey of 127
        // would come out near 191. Exactly 255 shows that the glyph was cut out of the ground
        // before the fading.
        QCOMPARE(qGray(image.pixel(ground.center())), 255);
    }

    void italicGroundIsWiderByTheBleedOnBothSides()
    {
        const Json upright =
            textElement(R"({"content": "Hi", "invert": true, "fontSize": 20, "width": 300, "height": 60})");
        Json italic = upright;
        italic["fontStyle"] = true;
        const double widening =
            labelTextLikeDrawnBlock(italic, false).width() - labelTextLikeDrawnBlock(upright, false).width();
        // The bleed for font size 20 is reserved once on the left and once on the right, hence
        // twice.
        QCOMPARE(widening, 2 * labelItalicHorizontalBleed(true, 20));
    }

    void italicLeansIntoItsMarginsWithoutLeavingThem()
    {
        // Upright strokes give a nearly rectangular ink area, so a slant shows up directly as
        // extra width.
        Json element =
            textElement(R"({"content": "IIII", "fontSize": 40, "width": 300, "height": 60, "textAlign": 1})");
        const QRect upright = inkBounds(paintedElement(element));
        element["fontStyle"] = true;
        const QImage image = paintedElement(element);
        const QRect slanted = inkBounds(image);
        // More than 3 px of growth is required so that softer edges alone cannot pass for a slant.
        QVERIFY(slanted.width() > upright.width() + 3);
        QVERIFY(labelTextLikeDrawnBlock(element, false).toAlignedRect().contains(slanted));
    }

    void alignmentPlacesTheBlock_data()
    {
        QTest::addColumn<int>("textAlign");
        QTest::addColumn<QString>("edge");
        QTest::newRow("left") << 0 << "left";
        QTest::newRow("centre") << 1 << "centre";
        QTest::newRow("right") << 2 << "right";
        // 0 to 3 are the alignments used in these tests; 7 stands for a value outside them and has
        // to fall back to left.
        QTest::newRow("unknown value is left") << 7 << "left";
    }

    void alignmentPlacesTheBlock()
    {
        QFETCH(int, textAlign);
        QFETCH(QString, edge);
        Json element = textElement(R"({"content": "Hi", "fontSize": 20, "width": 300, "height": 60})");
        element["textAlign"] = textAlign;
        const QRectF block = labelTextLikeDrawnBlock(element, false);
        // Turns each case into a distance that must be zero. With a margin of 3 px in a box 300
        // wide, the left edge belongs at 3, the right edge at 297 and the centre at 150.
        const double expected = edge == "left"    ? block.left() - 3
                                : edge == "right" ? 297 - block.right()
                                                  : block.center().x() - 150;
        // A fuzzy comparison with 0.0 has no slack, so the position has to be exact.
        QCOMPARE(expected, 0.0);
    }

    void decorationThreeDrawsNoLine()
    {
        Json plain = textElement(R"({"content": "Hi", "fontSize": 20, "width": 100, "height": 40})");
        Json three = plain;
        three["fontDecoration"] = 3;
        Json underline = plain;
        underline["fontDecoration"] = 1;
        QCOMPARE(paintedElement(three), paintedElement(plain));
        // Shows that a decoration does change the picture, without which the equality above would
        // prove nothing.
        QVERIFY(paintedElement(underline) != paintedElement(plain));
    }

    void longTextWrapsAtTheAvailableWidth()
    {
        const Json element = textElement(
            R"({"content": "one two three four five six", "fontSize": 20, "lineSpacing": 4, "width": 120, "height": 200})");
        const QRectF block = labelTextLikeDrawnBlock(element, false);
        // 120 less the 3 px margin on both sides. Once wrapped, the block takes the full available
        // width and not that of its longest line.
        QCOMPARE(block.width(), 114.0);
        // A line is 20 + 4 = 24 px high. The number of lines depends on the font, so just a
        // minimum of three is asked for.
        QVERIFY(block.height() >= 3 * 24.0);
        // The last line carries its spacing as well: three lines make 72, not 68.
        QCOMPARE(std::fmod(block.height(), 24.0), 0.0);
    }

    // What lies below the box is never laid out: a text of megabytes draws exactly as the lines that show.
    void linesBelowTheBoxChangeNothing_data()
    {
        QTest::addColumn<int>("textAlign");
        QTest::addColumn<bool>("invert");
        QTest::newRow("left") << 0 << false;
        QTest::newRow("centre, inverted") << 1 << true;
        QTest::newRow("right") << 2 << false;
        QTest::newRow("spread") << 3 << false;
    }
    void linesBelowTheBoxChangeNothing()
    {
        QFETCH(int, textAlign);
        QFETCH(bool, invert);
        // 80 less two margins of 3 leaves 74 px; at 22 px a line, three lines fit whole and the
        // fourth starts at 66, so it shows in part.
        Json shown = textElement(R"({"fontSize": 20, "lineSpacing": 2, "width": 200, "height": 80})");
        shown["textAlign"] = textAlign;
        shown["invert"] = invert;
        const std::string lines = "first words of a line\nsecond line\nthird line of the box\nfourth";
        shown["content"] = lines;
        Json big = shown;
        // The hidden lines are longer than the visible ones, so measuring them would widen the
        // inverted ground or shift centred and right-aligned text. The leading line break keeps
        // the first of them from extending "fourth".
        std::string hidden;
        for (int i = 0; hidden.size() < 5'000'000; ++i)
            hidden += "\nhidden line " + std::to_string(i) + " far longer than any line that shows in the box";
        big["content"] = lines + hidden;
        QCOMPARE(paintedElement(big), paintedElement(shown));
        QCOMPARE(labelTextLikeDrawnBlock(big, false), labelTextLikeDrawnBlock(shown, false));
        // One line wrapped into many: only the lines that show are made.
        Json wrapped = shown;
        // A single word without a place to break, so the layout has to split it inside the word.
        wrapped["content"] = std::string(5'000'000, 'w');
        const TextLayoutStyle style = textLabelPainterStyleForElement(wrapped, 20);
        // 194 × 74 is the box of 200 × 80 without its margins.
        const QtLaidOutText visible =
            qtTextEngine().layOutVisible(toQString(wrapped["content"].get<std::string>()), style, 194.0, 74.0);
        // 74 / 22 = 3.4, so three full lines and the one cut by the lower edge are made, out of
        // millions of characters.
        QCOMPARE(visible.metrics().lines.size(), qsizetype(4));
        QVERIFY(visible.wrapped());
        QVERIFY(inkedPixelCount(paintedElement(wrapped)) > 0);
    }

    void spreadTextReachesBothEdges()
    {
        const QImage image = paintedElement(
            textElement(R"({"content": "AB", "fontSize": 20, "textAlign": 3, "width": 300, "height": 40})"));
        const QRect ink = inkBounds(image);
        // The text area runs from 3 to 297. The few pixels of slack are for the blank space a
        // glyph carries at its sides.
        QVERIFY(ink.left() <= 5);
        QVERIFY(ink.right() >= 294);
        // The middle of the box, columns 100 to 199, stays empty: the two letters are moved apart,
        // not stretched.
        QCOMPARE(inkedPixelCount(image.copy(100, 0, 100, 40)), 0);
    }

    void spreadLinesOfMoreThan180GraphemesAreScaled_data()
    {
        QTest::addColumn<int>("graphemes");
        QTest::addColumn<bool>("gapsBetweenGlyphs");
        QTest::newRow("180 are moved apart") << 180 << true;
        QTest::newRow("181 are stretched as one line") << 181 << false;
    }

    void spreadLinesOfMoreThan180GraphemesAreScaled()
    {
        QFETCH(int, graphemes);
        // Full blocks touch when stretched and stand apart when spread over twice their width.
        Json element = textElement(R"({"fontSize": 10, "textAlign": 3, "height": 30})");
        element["content"] = toStdString(QString(graphemes, QChar(0x2588)));
        const double natural = qtTextEngine().layoutText(QString(graphemes, QChar(0x2588)), {}).width;
        // Scales the width measured with the default style, taken as size 14, to the font size of
        // 10, doubles it and adds the two margins of 3 px.
        element["width"] = 2 * natural * 10 / 14 + 6;
        const QImage image = paintedElement(element);
        const QRect ink = inkBounds(image);
        int blankColumns = 0;
        // Counts the columns without ink along one row at mid-height.
        for (int x = ink.left(); x <= ink.right(); ++x)
            blankColumns += !isInked(image, x, ink.center().y());
        // Spread over twice their width, the blocks have gaps about as wide as themselves, which
        // is far more than half a blank column per grapheme. Stretched blocks touch and stay below
        // that.
        QTEST(blankColumns > graphemes / 2, "gapsBetweenGlyphs");
    }

    void reversedTextIsARotatedBlockEvenWhenSpread()
    {
        Json spread = textElement(
            R"({"content": "ABCD", "fontSize": 20, "textReversed": true, "textAlign": 3, "width": 200, "height": 120})");
        Json left = spread;
        left["textAlign"] = 0;
        const QImage image = paintedElement(spread);
        // Identical to the left-aligned picture, so reversed text ignores the spread alignment.
        QCOMPARE(image, paintedElement(left));
        // One row of four quarter-turned glyphs: wider than high, not spread to the right edge.
        const QRect ink = inkBounds(image);
        QVERIFY(ink.width() > ink.height());
        // Spread text would end near 197 in this box.
        QVERIFY(ink.right() < 150);
    }

    void inlineEditingLeavesTheTextToTheEditor()
    {
        QCOMPARE(inkedPixelCount(paintedOnWhite(
                     {200, 40},
                     [](QPainter &painter) {
                         paintLabelElement(painter, textElement(R"({"content": "Hi", "width": 200, "height": 40})"),
                                           editing());
                     })),
                 0);
        const Json inverted = textElement(R"({"content": "Hi", "invert": true, "width": 200, "height": 40})");
        const QImage image =
            paintedOnWhite({200, 40}, [&](QPainter &painter) { paintLabelElement(painter, inverted, editing()); });
        // While editing, the ground no longer hugs the text but fills the whole text area: 200 - 6
        // by 40 - 6, starting at the margin.
        QCOMPARE(inkBounds(image), QRect(3, 3, 194, 34));
        // The reported block has to agree with the painted ground in the editing state as well.
        QCOMPARE(labelTextLikeDrawnBlock(inverted, true), QRectF(3, 3, 194, 34));
    }

    void timeAndSerialShowTheirOwnText_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown"); // "": the formatted stamp
        // Spaces around typed text are dropped before it is shown.
        QTest::newRow("time with typed text") << "time"
                                              << R"({"content": "  ABC "})"
                                              << "ABC";
        QTest::newRow("time with blank text shows the stamp") << "time"
                                                              << R"({"content": "  "})"
                                                              << "";
        // Here the prefix key is absent and a sample number stands in; two rows below, the prefix
        // is present but empty, and nothing is shown.
        QTest::newRow("serial with empty content and no prefix") << "serial_number"
                                                                 << R"({"content": ""})"
                                                                 << "123456";
        QTest::newRow("serial with empty content shows the prefix") << "serial_number"
                                                                    << R"({"content": "", "prefixCode": "SN"})"
                                                                    << "SN";
        QTest::newRow("serial with empty prefix shows nothing") << "serial_number"
                                                                << R"({"content": "", "prefixCode": ""})"
                                                                << "";
    }

    void timeAndSerialShowTheirOwnText()
    {
        QFETCH(QString, type);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Json map = elementMap(type.toUtf8().constData(), keys.toUtf8().constData());
        Json asText = map;
        asText["type"] = "text";
        // An empty "shown" has two meanings: for a time element it calls for the formatted stamp,
        // for a serial number it is literally no text. The type decides.
        asText["content"] =
            toStdString(shown.isEmpty() && map["type"] == "time" ? formatTimeLabelElementContent(map) : shown);
        // Same composition, same default width of 160.
        asText["width"] = 160.0;
        // A plain text element with the same remaining keys is the yardstick, so the whole picture
        // is compared and not just the string.
        QCOMPARE(paintedElement(map), paintedElement(asText));
    }

    void inlineEditCommits()
    {
        Json time = elementMap("time", R"({"content": "typed", "fontSize": 20})");
        // Clearing a time element stores the empty string itself; the stamp appears when the text
        // is shown and is not written into the map.
        LabelTimeElement::commitInlineEdit(time, "");
        QCOMPARE(time["content"], "");
        Json expected = time;
        // Recalculates a copy of the committed map. An unchanged width shows that the commit had
        // already fitted the bounds.
        recalcTimeLabelElementBounds(expected);
        QCOMPARE(time["width"], expected["width"]);
        QCOMPARE(LabelTimeElement::shownText(time), formatTimeLabelElementContent(time));

        Json serial = elementMap("serial_number", R"({"content": "A01\nA02", "prefixCode": "A"})");
        // The edit replaces the two-line content and becomes the new prefix too, so both keys must
        // hold "X9" afterwards.
        LabelSerialNumberElement::commitInlineEdit(serial, "X9");
        QCOMPARE(serial["content"], "X9");
        QCOMPARE(serial["prefixCode"], "X9");
        QVERIFY(serial.contains("width"));

        Json text = textElement(R"({"content": "a", "width": 300.0})");
        LabelTextElement::commitInlineEdit(text, "a somewhat longer text");
        QCOMPARE(text["content"], "a somewhat longer text");
        // The width shrinks although the text grew: it is fitted to the new text and not merely
        // widened when needed.
        QVERIFY(text["width"].get<double>() < 300);
    }

    void commitOfAWrongKindLeavesTheElementAlone()
    {
        Json serial = elementMap("serial_number", R"({"content": "A", "fontSize": "big"})");
        const Json before = serial;
        // The font size is a string, so the commit throws. The comparison that follows requires
        // that neither content nor prefix was written before that, leaving no half-made edit.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, LabelSerialNumberElement::commitInlineEdit(serial, "B"));
        QCOMPARE(serial, before);
    }
};

// The class is declared in a source file, so its moc output is included right below; without it
// the meta-object through which QtTest finds the slots would not be linked in.
QEMBRA_TEST_MAIN(TestLabelTextElement)
#include "test_label_text_element.moc"
