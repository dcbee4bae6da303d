/*
 * Checks the geometry of slanted and rotated label text: the extra room an italic needs, the shear
 * itself, the clip around a caption, and the layout of text whose glyphs are turned on their side.
 * The italic checks use the font size alone and need no text engine. The block checks use fixed
 * fake metrics, so each position can be worked out by hand. Measuring and placing share the same
 * spacing rules, and the placed centres follow from the measured block.
 */
#include "model/fake_text_engine.h"
#include "model/label_italic_slant.h"
#include "model/label_rotated_text_block.h"

#include "support/test_main.h"

#include <QtTest>

class TestLabelItalicSlant : public QObject {
    Q_OBJECT

    static Json element(const QString &json) { return decodeLabelJson(json.toStdString()); }

private Q_SLOTS:
    // Between its limits the bleed is about 0.343 of the font size: 48 px gives 16.45. At 10 px
    // that would be 3.43 and is raised to 4, at 100 px it would be 34.3 and is held at 22. The
    // bump has limits of its own, 6 and 40, and is still below the upper one at 100 px.
    void bleedAndBump_data()
    {
        QTest::addColumn<double>("fontPx");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<double>("bump");
        QTest::newRow("10 px floors") << 10.0 << 4.0 << 6.0;
        QTest::newRow("14 px") << 14.0 << 4.80 << 6.27;
        QTest::newRow("48 px") << 48.0 << 16.45 << 21.51;
        QTest::newRow("100 px") << 100.0 << 22.0 << 39.29;
        QTest::newRow("120 px caps") << 120.0 << 22.0 << 40.0;
    }
    void bleedAndBump()
    {
        QFETCH(double, fontPx);
        QFETCH(double, bleed);
        QFETCH(double, bump);
        // The rows are rounded to two decimals, so half a unit of the last one is allowed.
        QVERIFY(qAbs(labelItalicHorizontalBleed(true, fontPx) - bleed) < 0.005);
        QCOMPARE(labelItalicHorizontalBleed(false, fontPx), 0.0);
        // The bump reads fontSize × textScaleFactor.
        const Json text =
            element(QString(R"({"type":"text","fontStyle":true,"fontSize":%1,"textScaleFactor":2})").arg(fontPx / 2));
        // The element holds half the size and a factor of 2. If the factor were ignored, the 48 px
        // row would give the bump of 24 px.
        QVERIFY(qAbs(labelItalicSkewOuterWidthBump(text) - bump) < 0.005);
    }

    void whenItalicAffectsLayout_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("affects");
        QTest::newRow("italic text") << R"({"type":"text","fontStyle":true})" << true;
        QTest::newRow("italic time centred") << R"({"type":"time","fontStyle":true,"textAlign":1})" << true;
        QTest::newRow("italic serial") << R"({"type":"serial_number","fontStyle":true})" << true;
        QTest::newRow("upright") << R"({"type":"text"})" << false;
        // The style is set here and in the two rows below, yet the type, the vertical direction or
        // the spread alignment each switches the effect off.
        QTest::newRow("text box") << R"({"type":"rect","fontStyle":true})" << false;
        QTest::newRow("vertical") << R"({"type":"text","fontStyle":true,"textReversed":true})" << false;
        QTest::newRow("spread") << R"({"type":"text","fontStyle":true,"textAlign":3})" << false;
    }
    void whenItalicAffectsLayout()
    {
        QFETCH(QString, json);
        QFETCH(bool, affects);
        QCOMPARE(labelItalicSkewAffectsTextLikeLayout(element(json)), affects);
        // The bump is above zero exactly when the layout is affected. These elements have no
        // fontSize, so a missing size must still give a bump.
        QCOMPARE(labelItalicSkewOuterWidthBump(element(json)) > 0, affects);
    }

    void shearLeansAboutTheCentreLine()
    {
        // The centre line lies at 100 + 24 / 2 = 112. Points on it stay put, points 12 above move
        // right by 2.43 and points 12 below move left by as much; y does not change.
        const QRectF child(10, 100, 80, 24);
        const QTransform slant = labelItalicSlantTransform(true, child);
        QCOMPARE(slant.map(QPointF(30, 112)), QPointF(30, 112));
        QVERIFY(qAbs(slant.map(QPointF(30, 100)).x() - 32.43) < 0.005);
        QVERIFY(qAbs(slant.map(QPointF(30, 124)).x() - 27.57) < 0.005);
        QCOMPARE(slant.map(QPointF(30, 124)).y(), 124.0);
        QVERIFY(labelItalicSlantTransform(false, child).isIdentity());
    }

    void captionClipKeepsBleedMargins()
    {
        // The bleed is the one for 14 px text. It is taken off the outer width on both sides,
        // leaving the child 100 - 2 × 4.798 = 90.4, and the child starts one bleed in from the
        // left.
        const LabelCaptionTextClip italic(100, 20, true, 14);
        QVERIFY(qAbs(italic.bleed - 4.798) < 0.001);
        QCOMPARE(italic.childMaxSize(), QSizeF(100 - 2 * italic.bleed, 20));
        QCOMPARE(italic.childOffset(), QPointF(italic.bleed, 0));
        // The clip is wider than the child by both bleeds, 50 + 9.6 = 59.6, so that slanted ends
        // are not cut off.
        QCOMPARE(italic.clipRect(QSizeF(50, 10)), QRectF(0, 0, 50 + 2 * italic.bleed, 10));
        // A child larger than the caption can't widen the clip past the outer 100 × 20.
        QCOMPARE(italic.clipRect(QSizeF(500, 50)), QRectF(0, 0, 100, 20));
        const LabelCaptionTextClip upright(100, 20, false, 14);
        QCOMPARE(upright.clipRect(QSizeF(50, 10)), QRectF(0, 0, 50, 10));
    }

    // Fake metrics: a grapheme alone is 7 wide and 16 high (14 px text, 16 px lines).
    void rotatedBlockMeasures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<double>>("rows");
        // An empty text still takes the room of one glyph. Being turned, the glyph's height of 16
        // runs along the row and its width of 7 becomes the row height.
        QTest::newRow("empty is a space") << "" << 16.0 << 7.0 << QList<double>{7};
        QTest::newRow("one row with spacing") << "ab" << 16.0 + 5 + 16 << 7.0 << QList<double>{7};
        QTest::newRow("two rows with line spacing") << "a\nb" << 16.0 << 7.0 + 3 + 7 << QList<double>{7, 7};
        // The widest row sets the width, 16 + 5 + 16 = 37. The empty line counts as a full row, so
        // the height is 3 × 7 + 2 × 3 = 27.
        QTest::newRow("empty middle line is a space") << "ab\n\nc" << 37.0 << 3 * 7.0 + 2 * 3 << QList<double>{7, 7, 7};
    }
    void rotatedBlockMeasures()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QList<double>, rows);
        TextLayoutStyle style;
        style.lineHeight = 16;
        style.letterSpacing = 9; // ignored: the block's own letter spacing applies
        const RotatedTextBlockMetrics block = measureRotatedTextBlockContent(text, style, 5, 3, FakeTextEngine());
        QCOMPARE(block.width, width);
        QCOMPARE(block.height, height);
        QCOMPARE(block.rowHeights, rows);
    }

    void rotatedGlyphsArePlacedInRowsAndAligned()
    {
        TextLayoutStyle style;
        style.lineHeight = 16;
        const FakeTextEngine engine;
        // Block 37 × 17 centred in 100 × 50: offset (31.5, 16.5).
        const QList<RotatedGlyphPlacement> glyphs =
            placeRotatedTextBlock("ab\nc", style, 5, 3, 1, QSizeF(100, 50), engine);
        QCOMPARE(glyphs.size(), 3);
        QCOMPARE(glyphs[0].grapheme, QString("a"));
        QCOMPARE(glyphs[0].centre, QPointF(31.5 + 8, 16.5 + 3.5));
        QCOMPARE(glyphs[1].centre, QPointF(31.5 + 16 + 5 + 8, 16.5 + 3.5));
        // The block is centred as a whole: the shorter second row starts at the same left edge of
        // 31.5 and is not centred by itself.
        QCOMPARE(glyphs[2].centre, QPointF(31.5 + 8, 16.5 + 7 + 3 + 3.5));
        // The size is that of the glyph before turning, so a painter has to rotate it about the
        // centre.
        QCOMPARE(glyphs[0].uprightSize, QSizeF(7, 16));
        // Narrower box: centred start is negative; an oversized block starts at the top; right aligns to the edge.
        QCOMPARE(placeRotatedTextBlock("ab", style, 5, 3, 1, QSizeF(17, 4), engine)[0].centre, QPointF(-10 + 8, 3.5));
        // Right aligned: 100 - 37 = 63. The box is only 4 high, less than the row of 7, so the
        // block starts at 0 and the centre lies at 3.5.
        QCOMPARE(placeRotatedTextBlock("ab", style, 5, 3, 2, QSizeF(100, 4), engine)[0].centre, QPointF(63 + 8, 3.5));
        // An alignment value of 7 places the block at the left edge.
        QCOMPARE(placeRotatedTextBlock("ab", style, 5, 3, 7, QSizeF(100, 4), engine)[0].centre, QPointF(8, 3.5));
        // The empty middle line gives a glyph of its own, a space, so the index of later glyphs
        // counts it.
        QCOMPARE(placeRotatedTextBlock("a\n\nb", style, 0, 0, 0, QSizeF(10, 10), engine)[1].grapheme, QString(" "));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelItalicSlant)
#include "test_label_italic_slant.moc"
