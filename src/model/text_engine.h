#pragma once

#include "model/text_layout_style.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One laid-out line: its text range in UTF-16 units (a hard break belongs to the line it ends), the top of its
// box and the width its glyphs advance.
struct TextLineMetrics {
    int start = 0;
    int length = 0;
    double top = 0.0;
    double width = 0.0;
};

struct TextBlockMetrics {
    QList<TextLineMetrics> lines;
    double width = 0.0;  // widest line
    double height = 0.0; // every line box stacked
};

// The text layout that measuring relies on. Lines are laid out left to right and stacked at the style's line
// height; "\n" always breaks a line, and a text ending in a break has an empty last line.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    // Lays out text, wrapping at wrapWidth when given (at word boundaries, long words anywhere).
    virtual TextBlockMetrics layoutText(const QString &text, const TextLayoutStyle &style,
                                        std::optional<double> wrapWidth = std::nullopt) const = 0;
    // The width each grapheme of `line` takes when the line is laid out as a whole, in grapheme order.
    virtual QList<double> graphemeWidthsInLine(const QString &line, const TextLayoutStyle &style) const = 0;
    // The height of one line box of the style.
    virtual double lineHeight(const TextLayoutStyle &style) const = 0;
};

// The pitch at which lines are counted against the height of a box, given their own pitch (the line box) and
// the font size: lines closer together than half the font size overprint one another, and counting them at
// their own pitch would lay out whole texts for one smear. A line box of 0 or less is given back unchanged.
double countedLinePitch(double lineBox, double fontPx);
// How many lines whose tops lie above the bottom of a box `height` high the pitch gives: at least one, at most
// a million, counted in floating point before it becomes an integer.
int linesStartingWithin(double height, double pitch);

// The user-perceived characters (grapheme clusters) of a text, in order; "\r\n" is one.
QStringList labelGraphemes(const QString &text);
// The same as UTF-16 ranges: each entry is (start, length).
QList<std::pair<int, int>> labelGraphemeRanges(const QString &text);
