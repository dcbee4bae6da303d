/*
 * Checks the steps for text spread across the full width of a label: splitting it into lines,
 * measuring the block, placing the graphemes of a line with equal gaps, and scaling a line to the
 * width. A fake text engine with fixed advances makes the expected numbers easy to work out by
 * hand.
 */
#include "model/fake_text_engine.h"
#include "model/label_spread_text.h"

#include "support/test_main.h"

#include <QtTest>

// Fake metrics: 14 px text advances 7 px per grapheme; lines are 16 px.
class TestLabelSpreadText : public QObject {
    Q_OBJECT
    const FakeTextEngine engine;

    static TextLayoutStyle style()
    {
        TextLayoutStyle style;
        style.lineHeight = 16;
        return style;
    }

private Q_SLOTS:
    void splitsLikeLeftAlignedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty is one empty line") << "" << 100.0 << QStringList{""};
        // Three graphemes of 7 px fill 21 px exactly, and an exact fit does not wrap.
        QTest::newRow("wraps at the width") << "abcdefgh" << 21.0 << QStringList{"abc", "def", "gh"};
        QTest::newRow("a break stays in its line") << "ab\ncd" << 100.0 << QStringList{"ab\n", "cd"};
        QTest::newRow("a trailing break adds no line") << "ab\n" << 100.0 << QStringList{"ab\n"};
        QTest::newRow("a leading break is a line") << "\nab" << 100.0 << QStringList{"\n", "ab"};
        QTest::newRow("CRLF is one grapheme") << "a\r\nb" << 100.0 << QStringList{"a\r\n", "b"};
        // Each e and its combining accent form one grapheme of 7 px, so two fit in 14 px and no
        // accent is parted from its letter.
        QTest::newRow("clusters stay whole")
            << QString::fromUtf8("e\u0301e\u0301e\u0301") << 14.0
            << QStringList{QString::fromUtf8("e\u0301e\u0301"), QString::fromUtf8("e\u0301")};
    }
    void splitsLikeLeftAlignedText()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(QStringList, lines);
        QCOMPARE(splitIntoVisualLines(text, style(), width, engine), lines);
    }

    void spreadLinesAreOneLineHeightEach()
    {
        TextLayoutStyle spaced = style();
        spaced.letterSpacing = 50; // plays no part
        const LabelSpreadLines spread = layoutSpreadLines("abcdefgh", 21, spaced, engine);
        QCOMPARE(spread.lines.size(), 3);
        // The width is the one asked for, and the height is 3 lines x 16 px = 48.
        QCOMPARE(spread.size(), QSizeF(21, 48));
        QCOMPARE(spread.style.letterSpacing, 0.0);
        // Empty text still takes the height of one line.
        QCOMPARE(layoutSpreadLines("", 21, style(), engine).size(), QSizeF(21, 16));
    }

    void graphemesSpreadWithEqualGaps_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("lefts");
        QTest::newRow("one at the left") << QList<double>{10} << 100.0 << QList<double>{0};
        QTest::newRow("two at both edges") << QList<double>{10, 10} << 100.0 << QList<double>{0, 90};
        // The graphemes take 40 of 100, leaving 60 for two gaps of 30: 0, then 10 + 30 = 40, then
        // 40 + 20 + 30 = 90.
        QTest::newRow("three") << QList<double>{10, 20, 10} << 100.0 << QList<double>{0, 40, 90};
        // The gap turns negative, 100 - 120 = -20, so the second starts at 60 - 20 = 40 and still
        // ends at the right edge.
        QTest::newRow("too wide overlaps") << QList<double>{60, 60} << 100.0 << QList<double>{0, 40};
        QTest::newRow("none") << QList<double>{} << 100.0 << QList<double>{};
    }
    void graphemesSpreadWithEqualGaps()
    {
        QFETCH(QList<double>, widths);
        QFETCH(double, width);
        QFETCH(QList<double>, lefts);
        QCOMPARE(spreadGraphemeLefts(widths, width), lefts);
    }

    void longLinesScaleWithinLimits_data()
    {
        QTest::addColumn<double>("natural");
        // An invalid QVariant stands for no factor at all.
        QTest::addColumn<QVariant>("factor");
        QTest::newRow("a quarter of the width") << 25.0 << QVariant(4.0);
        // 100 / 0.5 would be 200, which is held at 100.
        QTest::newRow("held at 100") << 0.5 << QVariant(100.0);
        // 100 / 20000 would be 0.005, which is raised to 0.01.
        QTest::newRow("held at 0.01") << 20000.0 << QVariant(0.01);
        // A line with next to no width gets no factor, rather than one held at the upper limit.
        QTest::newRow("no width draws nothing") << 0.000001 << QVariant();
    }
    void longLinesScaleWithinLimits()
    {
        QFETCH(double, natural);
        QFETCH(QVariant, factor);
        const auto scale = spreadLineScaleFactor(natural, 100);
        QCOMPARE(scale.has_value(), factor.isValid());
        if (scale)
            QCOMPARE(*scale, factor.toDouble());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelSpreadText)
#include "test_label_spread_text.moc"
