/*
 * Checks the text engine against its own drawing: text is measured, painted on a white image, and
 * the bounds of the dark pixels are compared with the measured figures. Full blocks serve as the
 * text wherever edges matter, because their ink reaches the ends of their advance. The same method
 * covers wrapped, spread and rotated text, which are laid out first and then painted from that
 * layout. One test looks at the glyph runs instead, to see which font a Chinese family name leads
 * to.
 */
#include "model/label_rotated_text_block.h"
#include "model/label_spread_text.h"
#include "model/qt_text_engine.h"

#include "support/test_main.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

// The real engine: what it measures is what it draws.
class TestQtTextEngine : public QObject {
    Q_OBJECT

    static QString block(int count) { return QString(count, QChar(0x2588)); } // full blocks: ink fills the advance

    static QImage canvas(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so without the fill stray dark ones could count as
        // ink.
        image.fill(Qt::white);
        return image;
    }

    // Columns and rows holding dark pixels.
    static QRect ink(const QImage &image)
    {
        // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the box
        // and an image without ink gives width 0. An edge pixel that black text covers by less
        // than half stays lighter than 128 and is left out, hence the tolerance of one pixel in
        // the tests.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    static TextLayoutStyle style(double fontPx, std::optional<QString> family = std::nullopt)
    {
        TextLayoutStyle style;
        style.family = family;
        style.fontPx = fontPx;
        // Two pixels over the font size, for instance 22 for 20 px text; a test that needs another
        // distance sets it afterwards.
        style.lineHeight = fontPx + 2;
        return style;
    }

private Q_SLOTS:
    void measuredWidthIsTheInkWidth_data()
    {
        QTest::addColumn<double>("fontPx");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("count");
        QTest::newRow("fractional 13.7 px") << 13.7 << false << 7;
        QTest::newRow("40 px") << 40.0 << false << 3;
        QTest::newRow("bold 21.5 px") << 21.5 << true << 5;
        QTest::newRow("48 px") << 48.0 << false << 2;
    }
    void measuredWidthIsTheInkWidth()
    {
        QFETCH(double, fontPx);
        QFETCH(bool, bold);
        QFETCH(int, count);
        TextLayoutStyle blocks = style(fontPx);
        blocks.bold = bold;
        const TextBlockMetrics metrics = qtTextEngine().layoutText(block(count), blocks);
        // Leaves 20 pixels free on each side of the text, so ink that runs past the measured width
        // is seen and not cut off by the image.
        QImage image = canvas(int(metrics.width) + 40, int(metrics.height) + 40);
        QPainter painter(&image);
        qtTextEngine().drawText(painter, QPointF(20, 20), block(count), blocks);
        painter.end();
        const QRect drawn = ink(image);
        QVERIFY2(qAbs(drawn.width() - metrics.width) <= 1.0,
                 qPrintable(QString("ink %1 measured %2").arg(drawn.width()).arg(metrics.width)));
        QVERIFY(qAbs(drawn.left() - 20) <= 1);
    }

    void fractionalSizesScaleLinearly()
    {
        const double at14 = qtTextEngine().layoutText("Label 永字", style(14)).width;
        const double at137 = qtTextEngine().layoutText("Label 永字", style(13.7)).width;
        // 13.7 / 14 is about 0.979. A size rounded to 14 would give a ratio of 1, about 0.021 off
        // and ten times the tolerance.
        QVERIFY2(qAbs(at137 / at14 - 13.7 / 14) < 0.002, qPrintable(QString::number(at137 / at14)));
    }

    void chineseTextUsesTheShippedFonts_data()
    {
        // A variant, so that an invalid one can stand for a style that names no family at all.
        QTest::addColumn<QVariant>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shipped");
        QTest::newRow("SimSun") << QVariant("SimSun") << "永字八法国"
                                << "AR PL UMing CN";
        QTest::newRow("KaiTi") << QVariant("KaiTi") << "永字八法国"
                               << "AR PL UKai CN";
        QTest::newRow("Microsoft YaHei") << QVariant("Microsoft YaHei") << "永字八法国"
                                         << "WenQuanYi Micro Hei";
        QTest::newRow("FangSong") << QVariant("FangSong") << "永字八法"
                                  << "cwTeXFangSong";
        // These two characters are expected from the Song font although FangSong is asked for,
        // while the row above stays within the FangSong font.
        QTest::newRow("FangSong simplified from Song") << QVariant("FangSong") << "书国"
                                                       << "AR PL UMing CN";
        QTest::newRow("default") << QVariant() << "永字八法国"
                                 << "WenQuanYi Micro Hei";
    }
    void chineseTextUsesTheShippedFonts()
    {
        QFETCH(QVariant, family);
        QFETCH(QString, text);
        QFETCH(QString, shipped);
        // The result is dropped on purpose: the engine is obtained before a font is built through
        // the class alone, without going through it.
        qtTextEngine();
        const TextLayoutStyle chinese =
            style(24, family.isValid() ? std::optional<QString>(family.toString()) : std::nullopt);
        QTextLayout layout(text, QtTextEngine::fontForStyle(chinese));
        layout.beginLayout();
        // No width is set, so this one line takes the whole text.
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // A run holds glyphs of one font, so a single run shows that no character was taken from
        // another one.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].rawFont().familyName().toLower(), shipped.toLower());
        // Glyph 0 is what a font gives for a character it lacks, so the right family name alone
        // would not be enough.
        QVERIFY(!runs[0].glyphIndexes().contains(0));
    }

    void linesArePlacedEveryLineHeight()
    {
        TextLayoutStyle twoLines = style(20);
        // Differs from the helper's 22, so the expected 30 and 2 × 30 = 60 can only come from the
        // style's line height.
        twoLines.lineHeight = 30;
        const TextBlockMetrics metrics = qtTextEngine().layoutText(block(1) + "\n" + block(1), twoLines);
        QCOMPARE(metrics.height, 60.0);
        QCOMPARE(metrics.lines[1].top, 30.0);
        QImage first = canvas(100, 100);
        QImage both = canvas(100, 100);
        {
            QPainter painter(&first);
            qtTextEngine().drawText(painter, QPointF(0, 0), block(1), twoLines);
        }
        QPainter painter(&both);
        qtTextEngine().drawText(painter, QPointF(0, 0), block(1) + "\n" + block(1), twoLines);
        painter.end();
        // The lowest ink of the second image belongs to its second line. Subtracting the one-line
        // image cancels the block's own offset within a line and leaves the distance between
        // lines.
        QVERIFY(qAbs(ink(both).bottom() - ink(first).bottom() - 30) <= 1);
    }

    void wrapsAtWordBoundaries()
    {
        const double word = qtTextEngine().layoutText("label", style(20)).width;
        // One and a half words fit, so the second word has to move down whole. The space stays at
        // the end of the first line and is not dropped.
        QCOMPARE(splitIntoVisualLines("label label", style(20), word * 1.5), (QStringList{"label ", "label"}));
    }

    void twoSpreadGraphemesTouchBothEdges()
    {
        const LabelSpreadLines spread = layoutSpreadLines(block(2), 200, style(20));
        QCOMPARE(spread.lines, QStringList{block(2)});
        QImage image = canvas(220, 40);
        QPainter painter(&image);
        // The spread text is 200 wide and starts at 10, so its ink should cover columns 10 to 209;
        // the right edge of a QRect is its last column, not the one after it.
        painter.translate(10, 5);
        paintSpreadLines(painter, spread, false);
        painter.end();
        QVERIFY(qAbs(ink(image).left() - 10) <= 1);
        QVERIFY(qAbs(ink(image).right() - 209) <= 1);
    }

    void lineOf181GraphemesIsSqueezed_data()
    {
        QTest::addColumn<int>("graphemes");
        QTest::addColumn<double>("blockShare"); // of the first block's natural width
        // The line is given half its natural width. Past 180 graphemes everything is squeezed, so
        // each block is drawn at half width; up to 180 the blocks keep their width and the gaps
        // give way.
        QTest::newRow("181 are squeezed") << 181 << 0.5;
        QTest::newRow("180 are spread") << 180 << 1.0;
    }
    void lineOf181GraphemesIsSqueezed()
    {
        QFETCH(int, graphemes);
        QFETCH(double, blockShare);
        const TextLayoutStyle blocks = style(20);
        const double blockWidth = qtTextEngine().layoutText(block(1), blocks).width;
        // Two blocks with spaces between make up the count: for 181 graphemes that is 179 spaces,
        // and only the ends leave ink.
        const QString line = block(1) + QString(graphemes - 2, QLatin1Char(' ')) + block(1);
        LabelSpreadLines spread;
        spread.lines = {line};
        spread.style = blocks;
        spread.lineHeight = 22;
        spread.width = qtTextEngine().layoutText(line, blocks).width / 2;
        QImage image = canvas(int(spread.width) + 20, 30);
        QPainter painter(&image);
        paintSpreadLines(painter, spread, false);
        painter.end();
        QVERIFY(qAbs(ink(image).right() + 1 - spread.width) <= 1);
        // The cut keeps just the start of the line, so the last block is outside it and the ink
        // measured is that of the first block alone.
        QVERIFY(qAbs(ink(image.copy(0, 0, int(blockWidth) + 4, 30)).width() - blockWidth * blockShare) <= 1);
    }

    void rotatedGlyphsAreTurnedAQuarter()
    {
        const TextLayoutStyle blocks = style(30);
        const QList<RotatedGlyphPlacement> glyphs = placeRotatedTextBlock(block(1), blocks, 0, 0, 0, QSizeF(100, 100));
        QCOMPARE(glyphs.size(), 1);
        QImage image = canvas(100, 100);
        QPainter painter(&image);
        paintRotatedTextBlock(painter, glyphs, blocks);
        painter.end();
        // Upright the block is as wide as its advance; turned, that is its height.
        QVERIFY2(qAbs(ink(image).height() - glyphs[0].uprightSize.width()) <= 1,
                 qPrintable(QString("ink %1 x %2, upright %3 x %4")
                                .arg(ink(image).width())
                                .arg(ink(image).height())
                                .arg(glyphs[0].uprightSize.width())
                                .arg(glyphs[0].uprightSize.height())));
    }
};

QEMBRA_TEST_MAIN(TestQtTextEngine)
#include "test_qt_text_engine.moc"
