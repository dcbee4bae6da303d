#include "model/label_rotated_text_block.h"

#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TextLayoutStyle withoutLetterSpacing(TextLayoutStyle style)
{
    style.letterSpacing = 0.0;
    return style;
}

QStringList blockLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.isEmpty())
            line = QStringLiteral(" ");
    return lines;
}

// The upright size of each grapheme laid out alone, each distinct grapheme laid out once: a long text repeats
// few of them.
class GraphemeSizes {
public:
    GraphemeSizes(const TextLayoutStyle &style, const TextEngine &engine) : _style(style), _engine(engine) {}

    QSizeF operator()(const QString &grapheme)
    {
        const auto known = _sizes.constFind(grapheme);
        if (known != _sizes.constEnd())
            return *known;
        const TextBlockMetrics metrics = _engine.layoutText(grapheme, _style);
        return *_sizes.insert(grapheme, QSizeF(metrics.width, metrics.height));
    }

private:
    const TextLayoutStyle &_style;
    const TextEngine &_engine;
    QHash<QString, QSizeF> _sizes;
};

// One row of the block: its graphemes with their upright sizes, its height (the widest grapheme) and its length.
struct BlockRow {
    QStringList graphemes;
    QList<QSizeF> sizes;
    double height = 0.0;
    double length = 0.0;
};

// The row of a line, measured while its length stays within maxLength and its graphemes within maxGraphemes;
// what lies further is left out.
BlockRow measureRow(const QString &line, GraphemeSizes &sizes, const TextLayoutStyle &style, double letterSpacing,
                    double maxLength, qsizetype maxGraphemes)
{
    BlockRow row;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype start = 0; start < line.size() && row.graphemes.size() < maxGraphemes && row.length <= maxLength;) {
        const qsizetype end = finder.toNextBoundary();
        if (end <= start)
            break;
        const QString grapheme = line.mid(start, end - start);
        const QSizeF size = sizes(grapheme);
        if (!row.graphemes.isEmpty())
            row.length += letterSpacing;
        row.graphemes.append(grapheme);
        row.sizes.append(size);
        row.height = std::max(row.height, size.width());
        row.length += size.height();
        start = end;
    }
    if (row.length < 0.1)
        row.length = style.fontPx;
    if (row.height < 0.1)
        row.height = style.fontPx;
    return row;
}

} // namespace

RotatedTextBlockMetrics measureRotatedTextBlockContent(const QString &text, const TextLayoutStyle &style,
                                                       double letterSpacing, double lineSpacing,
                                                       const TextEngine &engine)
{
    const TextLayoutStyle upright = withoutLetterSpacing(style);
    GraphemeSizes sizes(upright, engine);
    RotatedTextBlockMetrics block;
    if (text.isEmpty()) {
        const QSizeF space = sizes(QStringLiteral(" "));
        block.height = space.width();
        block.rowHeights = {space.width()};
        block.width = space.height();
        return block;
    }
    const QStringList lines = blockLines(text);
    for (const QString &line : lines) {
        const BlockRow row = measureRow(line, sizes, style, letterSpacing, std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<qsizetype>::max());
        block.rowHeights.append(row.height);
        block.width = std::max(block.width, row.length);
        block.height += row.height;
    }
    block.height += lineSpacing * (lines.size() - 1);
    return block;
}

QList<RotatedGlyphPlacement> placeRotatedTextBlock(const QString &text, const TextLayoutStyle &style,
                                                   double letterSpacing, double lineSpacing, int textAlign,
                                                   const QSizeF &boxSize, const TextEngine &engine)
{
    const TextLayoutStyle upright = withoutLetterSpacing(style);
    GraphemeSizes sizes(upright, engine);
    const QStringList lines = blockLines(text.isEmpty() ? QStringLiteral(" ") : text);

    // Only what the box can show is measured. A row is measured for three box widths (an aligned block wider
    // than its box shows a middle or an end part of its rows) and rows until one starts below the box (the block
    // then starts at the box's top). Counted at half the font size a grapheme and a fifth of it a row, as the
    // narrowest spaces are, the counts bound rows whose spacings overlap them.
    const double smallest = std::max(style.fontPx, 0.1);
    const double rowLengthMeasured = 3.0 * std::max(boxSize.width(), 0.0);
    const qsizetype graphemesMeasured = linesStartingWithin(rowLengthMeasured, smallest / 2.0) + 1;
    const qsizetype rowsMeasured = linesStartingWithin(boxSize.height(), smallest / 5.0) + 1;
    QList<BlockRow> rows;
    double blockWidth = 0.0;
    double blockHeight = 0.0;
    bool taller = false;
    for (const QString &line : lines) {
        if (rows.size() == rowsMeasured || (!rows.isEmpty() && blockHeight + lineSpacing >= boxSize.height())) {
            taller = true;
            break;
        }
        if (!rows.isEmpty())
            blockHeight += lineSpacing;
        rows.append(measureRow(line, sizes, style, letterSpacing, rowLengthMeasured, graphemesMeasured));
        blockWidth = std::max(blockWidth, rows.last().length);
        blockHeight += rows.last().height;
    }
    if (blockWidth < 0.1 && blockHeight < 0.1)
        return {};
    const double left = textAlign == 1   ? (boxSize.width() - blockWidth) / 2.0
                        : textAlign == 2 ? boxSize.width() - blockWidth
                                         : 0.0;
    const double top = taller ? 0.0 : std::max((boxSize.height() - blockHeight) / 2.0, 0.0);

    QList<RotatedGlyphPlacement> glyphs;
    double rowTop = top;
    for (const BlockRow &row : rows) {
        double x = left;
        for (qsizetype i = 0; i < row.graphemes.size(); ++i) {
            const QSizeF size = row.sizes[i];
            // A glyph a box width or more beside the box is cut away with certainty (the clip keeps at most the
            // italic margins beside it): it is not placed.
            if (x + size.height() >= -boxSize.width() && x <= 2.0 * boxSize.width())
                glyphs.append({row.graphemes[i], QPointF(x + size.height() / 2.0, rowTop + row.height / 2.0), size});
            x += size.height() + letterSpacing;
        }
        rowTop += row.height + lineSpacing;
    }
    return glyphs;
}

void paintRotatedTextBlock(QPainter &painter, const QList<RotatedGlyphPlacement> &glyphs, const TextLayoutStyle &style)
{
    const TextLayoutStyle upright = withoutLetterSpacing(style);
    for (const RotatedGlyphPlacement &glyph : glyphs) {
        painter.save();
        painter.translate(glyph.centre);
        painter.rotate(-90.0);
        qtTextEngine().drawText(painter, QPointF(-glyph.uprightSize.width() / 2.0, -glyph.uprightSize.height() / 2.0),
                                glyph.grapheme, upright);
        painter.restore();
    }
}
