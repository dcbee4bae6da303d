#include "model/label_rotated_text_block.h"

#include <QPainter>

#include <algorithm>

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

QSizeF uprightSize(const QString &grapheme, const TextLayoutStyle &style, const TextEngine &engine)
{
    const TextBlockMetrics metrics = engine.layoutText(grapheme, style);
    return {metrics.width, metrics.height};
}

} // namespace

RotatedTextBlockMetrics measureRotatedTextBlockContent(const QString &text, const TextLayoutStyle &style,
                                                       double letterSpacing, double lineSpacing,
                                                       const TextEngine &engine)
{
    const TextLayoutStyle upright = withoutLetterSpacing(style);
    RotatedTextBlockMetrics block;
    if (text.isEmpty()) {
        const QSizeF space = uprightSize(QStringLiteral(" "), upright, engine);
        block.height = space.width();
        block.rowHeights = {space.width()};
        block.width = space.height();
        return block;
    }
    const QStringList lines = blockLines(text);
    for (const QString &line : lines) {
        const QStringList graphemes = labelGraphemes(line);
        double rowHeight = 0.0;
        double rowLength = 0.0;
        for (const QString &grapheme : graphemes) {
            const QSizeF size = uprightSize(grapheme, upright, engine);
            rowHeight = std::max(rowHeight, size.width());
            rowLength += size.height();
        }
        rowLength += letterSpacing * std::max<qsizetype>(graphemes.size() - 1, 0);
        if (rowLength < 0.1)
            rowLength = style.fontPx;
        if (rowHeight < 0.1)
            rowHeight = style.fontPx;
        block.rowHeights.append(rowHeight);
        block.width = std::max(block.width, rowLength);
        block.height += rowHeight;
    }
    block.height += lineSpacing * (lines.size() - 1);
    return block;
}

QList<RotatedGlyphPlacement> placeRotatedTextBlock(const QString &text, const TextLayoutStyle &style,
                                                   double letterSpacing, double lineSpacing, int textAlign,
                                                   const QSizeF &boxSize, const TextEngine &engine)
{
    const TextLayoutStyle upright = withoutLetterSpacing(style);
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    const RotatedTextBlockMetrics block =
        measureRotatedTextBlockContent(shown, upright, letterSpacing, lineSpacing, engine);
    if (block.width < 0.1 && block.height < 0.1)
        return {};
    const double left = textAlign == 1   ? (boxSize.width() - block.width) / 2.0
                        : textAlign == 2 ? boxSize.width() - block.width
                                         : 0.0;
    const double top = std::max((boxSize.height() - block.height) / 2.0, 0.0);

    QList<RotatedGlyphPlacement> glyphs;
    const QStringList lines = blockLines(shown);
    double rowTop = top;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const double rowHeight = block.rowHeights.value(row);
        const QStringList graphemes = labelGraphemes(lines[row]);
        double x = left;
        for (qsizetype i = 0; i < graphemes.size(); ++i) {
            const QSizeF size = uprightSize(graphemes[i], upright, engine);
            glyphs.append({graphemes[i], QPointF(x + size.height() / 2.0, rowTop + rowHeight / 2.0), size});
            x += size.height() + (i + 1 < graphemes.size() ? letterSpacing : 0.0);
        }
        rowTop += rowHeight + lineSpacing;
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
