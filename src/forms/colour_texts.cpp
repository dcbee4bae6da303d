/*
 * Converts between a QColor and the short texts of a colour's fields. One direction formats a
 * colour as hex, channel and percentage texts, the other parses typed text and falls back to a
 * fixed result when it cannot be read. The functions hold no state.
 */
#include "forms/colour_texts.h"

#include "model/map_readers.h"

#include <algorithm>
#include <cmath>

QString normalizeColourHex(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // "#abc" becomes "000abc", and "12345678" is cut to "123456".
    return digits.rightJustified(6, QLatin1Char('0')).left(6);
}

std::optional<QColor> colourFromHex(const QString &text)
{
    // A read colour is always opaque, so a translucent marker tells a failed read apart.
    const QColor unreadable(1, 2, 3, 4);
    const QColor colour = parseColourText(text, unreadable);
    if (colour == unreadable)
        return std::nullopt;
    return colour;
}

QString hexOfColour(const QColor &colour)
{
    // The mask drops the alpha byte that rgb() sets to ff, so blue gives "0000ff".
    return QStringLiteral("%1").arg(colour.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toLower();
}

ColourTexts textsOfColour(const QColor &colour)
{
    const auto channel = [](double value) {
        return QString::number(std::clamp(static_cast<int>(std::lround(value * 255)), 0, 255));
    };
    return {hexOfColour(colour), channel(colour.redF()), channel(colour.greenF()), channel(colour.blueF()),
            alphaText(colour.alphaF())};
}

double alphaOfText(const QString &text)
{
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    return ok ? std::clamp(percent, 0, 100) / 100.0 : 1.0;
}

int channelOfText(const QString &text)
{
    bool ok = false;
    // Parsed in 64 bits so that "3000000000" clamps to 255 instead of failing and giving 0.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<int>(std::clamp<qlonglong>(value, 0, 255)) : 0;
}

QString alphaText(double alpha)
{
    return QString::number(std::clamp(static_cast<int>(std::lround(alpha * 100)), 0, 100));
}
