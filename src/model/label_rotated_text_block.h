#pragma once

#include "model/qt_text_engine.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

// Text in vertical direction is a block of glyphs each turned a quarter turn counter-clockwise: the graphemes
// of a line run left to right in a row, the lines stack top to bottom as rows.
struct RotatedTextBlockMetrics {
    double height = 0.0;      // rows and the line spacing between them
    QList<double> rowHeights; // one per line: its widest grapheme
    double width = 0.0;       // the longest row
};

RotatedTextBlockMetrics measureRotatedTextBlockContent(const QString &text, const TextLayoutStyle &style,
                                                       double letterSpacing, double lineSpacing,
                                                       const TextEngine &engine = qtTextEngine());

// One grapheme of the block: laid out upright it is uprightSize large; it is drawn turned about its centre.
struct RotatedGlyphPlacement {
    QString grapheme;
    QPointF centre;
    QSizeF uprightSize;
};

// The glyphs of a block placed in a box of boxSize: aligned as a whole horizontally (textAlign 1 centre, 2 right,
// any other left; an oversized block starts left of the box) and centred vertically (never above the top). Only
// what the box can show is laid out: rows up to the first that starts below the box, each for three box widths,
// and of those the glyphs near the box; a text of megabytes costs what its box shows.
QList<RotatedGlyphPlacement> placeRotatedTextBlock(const QString &text, const TextLayoutStyle &style,
                                                   double letterSpacing, double lineSpacing, int textAlign,
                                                   const QSizeF &boxSize, const TextEngine &engine = qtTextEngine());

// Draws placed glyphs in the style (its letter spacing is ignored: the placement holds the spacing).
void paintRotatedTextBlock(QPainter &painter, const QList<RotatedGlyphPlacement> &glyphs, const TextLayoutStyle &style);
