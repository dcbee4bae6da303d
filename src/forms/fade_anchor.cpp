/*
 * Computes where a popup goes inside an area, from plain rectangles and without touching a widget.
 * Each axis is clamped by placeOnAxis(), while FieldSides measures the room above and below a
 * field. Cards keep their size and may be shifted, whereas lists are shortened to the roomier
 * side.
 */
#include "forms/fade_anchor.h"

#include <algorithm>
#include <optional>

namespace {

int placeOnAxis(int anchor, int extent, int available)
{
    int at = anchor;
    // Anchor 780 with extent 100 in 800 would end at 880, so it moves back to 700 less the margin.
    if (at + extent > available - popupEdgeMargin)
        at = available - popupEdgeMargin - extent;
    // This check comes last, so a popup too large for the area keeps its near edge visible and
    // overflows at the far end.
    if (at < popupEdgeMargin)
        at = popupEdgeMargin;
    return at;
}

// The two sides of a field and the room each leaves for a popup `gap` px from it.
struct FieldSides {
    QRect field;
    QSize area;
    int gap;

    int room(PopupSide side) const
    {
        // A field with top 100 and height 40 has bottom() 139, so the 1 makes the space below
        // start at 140.
        return side == PopupSide::below ? area.height() - popupEdgeMargin - (field.bottom() + 1 + gap)
                                        : field.top() - gap - popupEdgeMargin;
    }
    // The top of a popup `height` tall on `side`.
    int top(PopupSide side, int height) const
    {
        return side == PopupSide::below ? field.bottom() + 1 + gap : field.top() - gap - height;
    }
    // The side a popup `height` tall fits on, the preferred one first.
    std::optional<PopupSide> fitting(int height, PopupSide preferred) const
    {
        for (PopupSide side : {preferred, other(preferred)}) {
            if (height <= room(side))
                return side;
        }
        return std::nullopt;
    }
    static PopupSide other(PopupSide side) { return side == PopupSide::below ? PopupSide::above : PopupSide::below; }
};

} // namespace

QPoint fadeAnchorPosition(QPoint anchor, QSize card, QSize area)
{
    return {placeOnAxis(anchor.x(), card.width(), area.width()), placeOnAxis(anchor.y(), card.height(), area.height())};
}

QPoint cardBesideField(QRect field, QSize card, QSize area, PopupSide preferred, int gap)
{
    const FieldSides sides{field, area, gap};
    const int x = placeOnAxis(field.left(), card.width(), area.width());
    if (const std::optional<PopupSide> side = sides.fitting(card.height(), preferred))
        return {x, sides.top(*side, card.height())};
    // Neither side has room, so the card starts from the preferred side and is pushed into the
    // area, where it may cover the field.
    return {x, placeOnAxis(sides.top(preferred, card.height()), card.height(), area.height())};
}

QRect listBesideField(QRect field, QSize list, QSize area)
{
    const FieldSides sides{field, area, 0};
    const int x = placeOnAxis(field.left(), list.width(), area.width());
    if (const std::optional<PopupSide> side = sides.fitting(list.height(), PopupSide::below))
        return {x, sides.top(*side, list.height()), list.width(), list.height()};
    // Equal room goes to the side below.
    const PopupSide roomier =
        sides.room(PopupSide::below) >= sides.room(PopupSide::above) ? PopupSide::below : PopupSide::above;
    // A field close to or beyond the edge can leave negative room, which becomes a height of 0.
    const int height = std::max(sides.room(roomier), 0);
    // The top is worked out from the shortened height, so a list above still ends right at the
    // field.
    return {x, sides.top(roomier, height), list.width(), height};
}
