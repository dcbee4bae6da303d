#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The texts of a colour field: six hex digits, R, G and B in 0..255 and A as a percentage.
struct ColourTexts {
    QString hex;
    QString red;
    QString green;
    QString blue;
    QString alpha;

    bool operator==(const ColourTexts &) const = default;
};

// Every "#" removed, padded on the left with "0" to six characters, the first six kept (case unchanged).
QString normalizeColourHex(const QString &text);
// The colour of a colour text (opaque), or none when it is not hexadecimal.
std::optional<QColor> colourFromHex(const QString &text);
// The six lower-case hex digits of a colour's red, green and blue.
QString hexOfColour(const QColor &colour);
// R, G, B and A of a colour, each rounded half away from zero.
ColourTexts textsOfColour(const QColor &colour);
// The A text as an opacity: a whole number clamped to 0..100, / 100; a text that does not parse gives 1.
double alphaOfText(const QString &text);
// An R, G or B text as a channel: a whole number clamped to 0..255; a text that does not parse gives 0.
int channelOfText(const QString &text);
// An opacity 0..1 as the A text, clamped to 0..100.
QString alphaText(double alpha);
