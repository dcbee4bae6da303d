#pragma once

#include "model/qt_text_engine.h"

#include <QSizeF>
#include <QStringList>

#include <optional>

class QPainter;

// Spread text (alignment 3): every visual line fills the available width, its graphemes moved apart by equal
// gaps, or, for lines longer than this many graphemes, the whole line stretched or squeezed to the width.
inline constexpr int kSpreadLineMostGraphemes = 180;

// The visual lines of text as left-aligned text wraps at maxWidth, in order; a hard break stays in the text of
// the line it ends. An empty text is one empty line.
QStringList splitIntoVisualLines(const QString &text, const TextLayoutStyle &style, double maxWidth,
                                 const TextEngine &engine = qtTextEngine());

// Spread text laid out for a width: the lines, each lineHeight high (letter spacing plays no part).
struct LabelSpreadLines {
    QStringList lines;
    double width = 0.0;
    double lineHeight = 0.0;
    TextLayoutStyle style; // the given style without letter spacing

    QSizeF size() const { return {width, lineHeight * lines.size()}; }
};
LabelSpreadLines layoutSpreadLines(const QString &text, double width, const TextLayoutStyle &style,
                                   const TextEngine &engine = qtTextEngine());

// The left edge of each grapheme of a spread line from the graphemes' widths: the first at 0, equal gaps
// between them, the last ending at `width` (a line wider than `width` gets a negative gap).
QList<double> spreadGraphemeLefts(const QList<double> &graphemeWidths, double width);
// The least and the most horizontal scale of a line too long to spread.
inline constexpr double kSpreadLineLeastScale = 0.01;
inline constexpr double kSpreadLineMostScale = 100.0;
// The horizontal scale of a line too long to spread: width / its natural width within the least and the most
// scale; none when the line has no width (nothing is drawn).
std::optional<double> spreadLineScaleFactor(double naturalWidth, double width);

// Draws the lines from (0, 0); upright text is clipped to size(), italic text is left to the caption clip.
void paintSpreadLines(QPainter &painter, const LabelSpreadLines &spread, bool italic);
