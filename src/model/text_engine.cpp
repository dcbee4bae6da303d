/*
 * Counts how many lines can start within a box height and splits text into graphemes, all without
 * laying anything out.
 */
#include "model/text_engine.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

constexpr double mostCountedLines = 1.0e6;

} // namespace

double countedLinePitch(double lineBox, double fontPx)
{
    // Written as a negation so that NaN is given back too.
    if (!(lineBox > 0.0))
        return lineBox;
    // A 3 px line box at 14 px type counts as 7; a non-finite font size sets no floor.
    return std::max(lineBox, 0.5 * (std::isfinite(fontPx) ? std::max(fontPx, 0.0) : 0.0));
}

int linesStartingWithin(double height, double pitch)
{
    if (!(pitch > 0.0) || !(height > 0.0))
        return 1;
    // Height 30 at pitch 14 gives 3; height 28 gives 2. Clamping first keeps the cast within int.
    return static_cast<int>(std::clamp(std::ceil(height / pitch), 1.0, mostCountedLines));
}

QList<std::pair<int, int>> labelGraphemeRanges(const QString &text)
{
    QList<std::pair<int, int>> ranges;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (finder.toNextBoundary() != -1) {
        const int end = finder.position();
        if (end > start)
            ranges.append({start, end - start});
        start = end;
    }
    return ranges;
}

QStringList labelGraphemes(const QString &text)
{
    QStringList graphemes;
    for (const auto &[start, length] : labelGraphemeRanges(text))
        graphemes.append(text.mid(start, length));
    return graphemes;
}
