#include "model/text_engine.h"

#include <QTextBoundaryFinder>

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
