/*
 * Lays out and paints text whose lines are spread over a given width. The engine first wraps the
 * text without letter spacing; each wrapped line is then painted on its own, grapheme by grapheme
 * at computed left edges, or as one horizontally scaled piece when it has too many graphemes.
 * Wrapping and painting use the same style, kept in the layout result, so the widths measured
 * while painting fit the lines that were wrapped.
 */
#include "model/label_spread_text.h"

#include <QPainter>

#include <algorithm>

QStringList splitIntoVisualLines(const QString &text, const TextLayoutStyle &style, double maxWidth,
                                 const TextEngine &engine)
{
    if (text.isEmpty())
        return {QString()};
    const TextBlockMetrics layout = engine.layoutText(text, style, maxWidth);
    // A line break is recognised by a jump in the line top, and smaller differences are ignored:
    // at a line height of 20 the top must grow by more than 7.
    const double threshold = 0.35 * engine.lineHeight(style);
    const QList<std::pair<int, int>> graphemes = labelGraphemeRanges(text);
    if (graphemes.isEmpty())
        return {text};

    QStringList lines;
    QString current;
    double previousTop = 0.0;
    for (qsizetype i = 0; i < graphemes.size(); ++i) {
        const auto [start, length] = graphemes[i];
        // A grapheme outside all line ranges keeps the previous top and so stays on the current
        // line.
        double top = previousTop;
        for (const TextLineMetrics &line : layout.lines) {
            if (start >= line.start && start < line.start + line.length) {
                top = line.top;
                break;
            }
        }
        if (i > 0 && top - previousTop > threshold) {
            lines.append(current);
            current.clear();
        }
        current += text.mid(start, length);
        previousTop = top;
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines.isEmpty() ? QStringList{text} : lines;
}

LabelSpreadLines layoutSpreadLines(const QString &text, double width, const TextLayoutStyle &style,
                                   const TextEngine &engine)
{
    LabelSpreadLines spread;
    spread.style = style;
    spread.style.letterSpacing = 0.0;
    spread.width = width;
    spread.lineHeight = style.lineHeight.value_or(style.fontPx);
    spread.lines = splitIntoVisualLines(text, spread.style, width, engine);
    return spread;
}

QList<double> spreadGraphemeLefts(const QList<double> &graphemeWidths, double width)
{
    QList<double> lefts;
    if (graphemeWidths.size() == 1)
        return {0.0};
    double total = 0.0;
    for (double w : graphemeWidths)
        total += w;
    // Three graphemes 10 wide in a width of 60 leave 30 for two gaps of 15, so the lefts are 0, 25
    // and 50. A single grapheme has returned above, as it would divide by zero here.
    const double gap = graphemeWidths.isEmpty() ? 0.0 : (width - total) / (graphemeWidths.size() - 1);
    double left = 0.0;
    for (double w : graphemeWidths) {
        lefts.append(left);
        left += w + gap;
    }
    return lefts;
}

std::optional<double> spreadLineScaleFactor(double naturalWidth, double width)
{
    if (naturalWidth <= 0.000001)
        return std::nullopt;
    return std::clamp(width / naturalWidth, kSpreadLineLeastScale, kSpreadLineMostScale);
}

void paintSpreadLines(QPainter &painter, const LabelSpreadLines &spread, bool italic)
{
    const QtTextEngine &engine = qtTextEngine();
    painter.save();
    if (!italic)
        painter.setClipRect(QRectF(QPointF(0.0, 0.0), spread.size()), Qt::IntersectClip);
    for (qsizetype i = 0; i < spread.lines.size(); ++i) {
        const QString &line = spread.lines[i];
        // The top comes from the index, so an empty line draws nothing but still takes up its
        // height.
        const double top = i * spread.lineHeight;
        if (line.isEmpty())
            continue;
        const QStringList graphemes = labelGraphemes(line);
        if (graphemes.size() > kSpreadLineMostGraphemes) {
            const double natural = engine.layoutText(line, spread.style).width;
            if (const auto factor = spreadLineScaleFactor(natural, spread.width))
                engine.drawTextScaled(painter, QPointF(0.0, top), line, spread.style, *factor);
            continue;
        }
        const QList<double> lefts = spreadGraphemeLefts(engine.graphemeWidthsInLine(line, spread.style), spread.width);
        for (qsizetype g = 0; g < graphemes.size(); ++g)
            engine.drawText(painter, QPointF(lefts.value(g), top), graphemes[g], spread.style);
    }
    painter.restore();
}
