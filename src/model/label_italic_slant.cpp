/*
 * Works out the shear of italic label text and the extra room it takes. The bleed, a side margin
 * that follows the font size, feeds both the wider outer box of an element and the caption clip.
 */
#include "model/label_italic_slant.h"

#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/text_element_map.h"

#include <algorithm>
#include <cmath>

double labelItalicHorizontalBleed(bool italic, double fontPx)
{
    if (!italic)
        return 0.0;
    return std::clamp(fontPx * (std::tan(kLabelItalicSlantRadians) + 0.14), 4.0, 22.0);
}

bool labelItalicSkewAffectsTextLikeLayout(const Json &element)
{
    if (!labelElementTraits(element).textLike)
        return false;
    const LabelTextStyle keys = readLabelTextStyle(element);
    return keys.fontStyle && !keys.textReversed && keys.textAlign != 3;
}

double labelItalicSkewOuterWidthBump(const Json &element)
{
    if (!labelItalicSkewAffectsTextLikeLayout(element))
        return 0.0;
    const double fontPx = readLabelTextStyle(element).effectiveFontSize();
    const double bump =
        std::tan(kLabelItalicSlantRadians) * fontPx * 1.45 + 0.45 * labelItalicHorizontalBleed(true, fontPx);
    return std::clamp(bump, 6.0, 40.0);
}

QTransform labelItalicSlantTransform(bool italic, const QRectF &childRect)
{
    if (!italic)
        return {};
    // For a positive slant angle this is negative, so with y growing downwards points above the
    // centre line move right and those below move left.
    const double shear = std::tan(-kLabelItalicSlantRadians);
    // x' = x + shear × (y − centre): a pivot anywhere on the centre line gives this same matrix.
    return QTransform(1.0, 0.0, shear, 1.0, -shear * childRect.center().y(), 0.0);
}

LabelCaptionTextClip::LabelCaptionTextClip(double maxWidth, double maxHeight, bool italic, double fontPx)
    : maxWidth(maxWidth), maxHeight(maxHeight), bleed(labelItalicHorizontalBleed(italic, fontPx))
{
}

QSizeF LabelCaptionTextClip::childMaxSize() const
{
    // A bleed of 10 leaves 80 of a width of 100; a width under 20 leaves 0, not a negative size.
    return {std::max(maxWidth - 2.0 * bleed, 0.0), std::max(maxHeight, 0.0)};
}

QPointF LabelCaptionTextClip::childOffset() const
{
    return {bleed, 0.0};
}

QRectF LabelCaptionTextClip::clipRect(const QSizeF &childSize) const
{
    // With width 100 and bleed 10, a child 50 wide gives a clip of 70; one 200 wide is first cut
    // to 80 and gives 100.
    const QSizeF child = childSize.boundedTo(childMaxSize());
    return {0.0, 0.0, std::min(child.width() + 2.0 * bleed, std::max(maxWidth, 0.0)),
            std::min(child.height(), std::max(maxHeight, 0.0))};
}
