#pragma once

#include "model/text_engine.h"

// A deterministic text engine for tests: every grapheme advances advancePerPx × fontPx + letter spacing, a hard
// break advances 0; lines wrap greedily between graphemes; a line box is the style's line height, or fontPx.
class FakeTextEngine : public TextEngine {
public:
    explicit FakeTextEngine(double advancePerPx = 0.5) : _advancePerPx(advancePerPx) {}

    TextBlockMetrics layoutText(const QString &text, const TextLayoutStyle &style,
                                std::optional<double> wrapWidth = std::nullopt) const override;
    QList<double> graphemeWidthsInLine(const QString &line, const TextLayoutStyle &style) const override;
    double lineHeight(const TextLayoutStyle &style) const override;

private:
    double advance(const QString &grapheme, const TextLayoutStyle &style) const;

    double _advancePerPx;
};
