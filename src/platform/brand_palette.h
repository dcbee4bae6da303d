#pragma once

#include <QColor>
#include <QString>

// The interface colours that recur across screens, each named once. Painters take them as QColor;
// style sheets name them through css().
namespace brand {

inline constexpr QRgb blue = 0xFF0670E8;

// Text and icons.
inline constexpr QRgb text = 0xFF2F3133;
inline constexpr QRgb textSecondary = 0xFF8A8F99;
inline constexpr QRgb iconGrey = 0xFF424C55;  // icons and field captions
inline constexpr QRgb mutedGrey = 0xFF9E9E9E; // disabled text, units and hint icons
inline constexpr QRgb alertRed = 0xFFE53935;  // destructive entries, and failures said in place

// Lines and grounds.
inline constexpr QRgb lineGrey = 0xFFE6EBF0;   // dividers and thin field borders
inline constexpr QRgb borderGrey = 0xFFE0E0E0; // borders of inputs and plain buttons
inline constexpr QRgb frameGrey = 0xFFE6E8EB;  // dialog dividers and search frames
inline constexpr QRgb groundGrey = 0xFFF5F6F8; // page and header grounds
inline constexpr QRgb fieldGrey = 0xFFF5F7FA;  // filled field grounds
inline constexpr QRgb paleGrey = 0xFFF2F2F2;   // canvas grounds and disabled fields

// `colour` with its alpha replaced, for tints of a palette colour.
constexpr QRgb withAlpha(QRgb colour, int alpha)
{
    return qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha);
}

// The "#rrggbb", or for a tint the "rgba(r, g, b, a)", a style sheet names `colour` by.
inline QString css(QRgb colour)
{
    if (qAlpha(colour) == 255)
        return QColor(colour).name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(qAlpha(colour));
}

} // namespace brand
