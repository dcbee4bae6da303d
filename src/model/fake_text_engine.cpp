/*
 * Lays out text by plain arithmetic instead of real fonts, so results depend only on the text, the
 * style and the advance factor. layoutText walks the graphemes once, adding up advances and
 * closing a line at a hard break or when the wrap width would be passed.
 */
#include "model/fake_text_engine.h"

#include <algorithm>

namespace {

bool isHardBreak(const QString &grapheme)
{
    return grapheme == QLatin1String("\n") || grapheme == QLatin1String("\r\n") || grapheme == QLatin1String("\r")
           || grapheme == QString(QChar(QChar::LineSeparator));
}

} // namespace

double FakeTextEngine::advance(const QString &grapheme, const TextLayoutStyle &style) const
{
    // Letter spacing follows the last grapheme of a line too. With the default factor 0.5, a 20 px
    // font and spacing 1, a grapheme advances 0.5 × 20 + 1 = 11.
    return isHardBreak(grapheme) ? 0.0 : _advancePerPx * style.fontPx + style.letterSpacing;
}

double FakeTextEngine::lineHeight(const TextLayoutStyle &style) const
{
    return style.lineHeight.value_or(style.fontPx);
}

TextBlockMetrics FakeTextEngine::layoutText(const QString &text, const TextLayoutStyle &style,
                                            std::optional<double> wrapWidth) const
{
    TextBlockMetrics metrics;
    const double lineBox = lineHeight(style);
    TextLineMetrics current;
    auto closeLine = [&](int nextStart) {
        // The top is taken before the line is appended, while the count still equals this line's
        // index.
        current.top = metrics.lines.size() * lineBox;
        metrics.lines.append(current);
        metrics.width = std::max(metrics.width, current.width);
        current = TextLineMetrics{nextStart, 0, 0.0, 0.0};
    };
    for (const auto &[start, length] : labelGraphemeRanges(text)) {
        const QString grapheme = text.mid(start, length);
        const double step = advance(grapheme, style);
        // With a step of 10 and a wrap width of 25, "abc" breaks into "ab" and "c". The length
        // check lets a grapheme wider than the limit stay on its line instead of leaving an empty
        // line before it; a hard break stays on the line it ends.
        if (wrapWidth && current.length > 0 && !isHardBreak(grapheme) && current.width + step > *wrapWidth)
            closeLine(start);
        current.length += length;
        current.width += step;
        if (isHardBreak(grapheme))
            closeLine(start + length);
    }
    // Runs unconditionally, so empty text still has one line and text ending in a hard break gets
    // an empty last line.
    closeLine(text.size());
    metrics.height = metrics.lines.size() * lineBox;
    return metrics;
}

QList<double> FakeTextEngine::graphemeWidthsInLine(const QString &line, const TextLayoutStyle &style) const
{
    QList<double> widths;
    for (const QString &grapheme : labelGraphemes(line))
        widths.append(advance(grapheme, style));
    return widths;
}
