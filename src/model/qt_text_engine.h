#pragma once

#include "model/text_engine.h"

#include <QFont>
#include <QPointF>
#include <QTextLayout>

#include <limits>
#include <memory>

class QPainter;

// Horizontal placement of each drawn line within the width given to drawText.
enum class LabelLineAlignment { left, centre, right };

// A text laid out once, then measured and drawn from that same layout.
class QtLaidOutText {
public:
    const TextBlockMetrics &metrics() const { return _metrics; }
    // A line was broken at the wrap width (not at a hard break or the end of the text): the text is wider
    // than the wrap width.
    bool wrapped() const { return _wrapped; }
    // Draws the lines with the top left corner at topLeft, each placed by `alignment` within alignWidth.
    void draw(QPainter &painter, QPointF topLeft, const QColor &colour, LabelLineAlignment alignment,
              double alignWidth) const;

private:
    friend class QtTextEngine;
    std::shared_ptr<QTextLayout> _layout;
    double _scale = 1.0; // layout units → px
    TextBlockMetrics _metrics;
    bool _wrapped = false;
};

// The text engine over QTextLayout, used for measuring and for drawing alike so that a box fits its ink.
// Fonts take whole pixel sizes only, so a text is laid out at the nearest whole size with linear (design)
// advances and scaled by fontPx / that size; lines are placed by hand every line height.
class QtTextEngine : public TextEngine {
public:
    TextBlockMetrics layoutText(const QString &text, const TextLayoutStyle &style,
                                std::optional<double> wrapWidth = std::nullopt) const override;
    QList<double> graphemeWidthsInLine(const QString &line, const TextLayoutStyle &style) const override;
    double lineHeight(const TextLayoutStyle &style) const override;

    // Draws text exactly as layoutText lays it out, its top left corner at topLeft, each line placed by
    // `alignment` within alignWidth; the painter's pen colour is the style's colour.
    void drawText(QPainter &painter, QPointF topLeft, const QString &text, const TextLayoutStyle &style,
                  std::optional<double> wrapWidth = std::nullopt,
                  LabelLineAlignment alignment = LabelLineAlignment::left, double alignWidth = 0.0) const;
    // Draws one line scaled horizontally by factor about its left edge (spread text squeezed to a width).
    void drawTextScaled(QPainter &painter, QPointF topLeft, const QString &text, const TextLayoutStyle &style,
                        double factor) const;

    // Lays out only what a box of visibleHeight can show: the lines whose tops lie above it (at least one),
    // from the part of the text they hold, so that a text of megabytes costs what its box shows.
    QtLaidOutText layOutVisible(const QString &text, const TextLayoutStyle &style, std::optional<double> wrapWidth,
                                double visibleHeight) const;

    // The QFont of a style at its whole layout pixel size; layoutScale receives fontPx / that size.
    static QFont fontForStyle(const TextLayoutStyle &style, double *layoutScale = nullptr);

private:
    struct LaidOut {
        std::unique_ptr<QTextLayout> layout;
        double scale = 1.0; // layout units → px
        TextBlockMetrics metrics;
    };
    // Makes at most maxLines lines.
    LaidOut layOut(const QString &text, const TextLayoutStyle &style, std::optional<double> wrapWidth,
                   int maxLines = std::numeric_limits<int>::max()) const;
};

// The engine shared by the program (fonts registered on first use); only for the user-interface thread.
const QtTextEngine &qtTextEngine();
