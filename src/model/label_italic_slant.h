#pragma once

#include "model/label_json.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

// Italic label text is drawn upright and sheared by this angle (radians), leaning into a margin (the bleed)
// kept on both sides of the text by drawing and measuring alike.
inline constexpr double kLabelItalicSlantRadians = 0.2;

// The bleed on each side: 0 when upright, else fontPx × (tan 0.2 + 0.14) within 4..22.
double labelItalicHorizontalBleed(bool italic, double fontPx);
// Whether the italic flag changes a text-like element's layout: italic, of type "text", "time" or
// "serial_number", not in vertical direction and not spread.
bool labelItalicSkewAffectsTextLikeLayout(const Json &element);
// The extra outer width italic adds to such an element's box (0 when it does not affect the layout).
double labelItalicSkewOuterWidthBump(const Json &element);

// The shear that slants a child drawn in childRect: points above its horizontal centre line move right, points
// below move left, heights stay. Identity when not italic. Map pointer positions through its inverse.
QTransform labelItalicSlantTransform(bool italic, const QRectF &childRect);

// Where a caption's text goes inside a box of maxWidth × maxHeight: the text gets at most childMaxSize,
// starts at childOffset (the bleed from the left), and everything outside clipRect(child size) is cut off.
struct LabelCaptionTextClip {
    LabelCaptionTextClip(double maxWidth, double maxHeight, bool italic, double fontPx);

    double maxWidth;
    double maxHeight;
    double bleed;

    QSizeF childMaxSize() const;
    QPointF childOffset() const;
    // The child with both margins, never larger than the box.
    QRectF clipRect(const QSizeF &childSize) const;
};
