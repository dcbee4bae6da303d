#include "forms/fade_anchor.h"

namespace {

constexpr int edgeMargin = 8;

int placeOnAxis(int anchor, int extent, int available)
{
    int at = anchor;
    if (at + extent > available - edgeMargin)
        at = available - edgeMargin - extent;
    if (at < edgeMargin)
        at = edgeMargin;
    return at;
}

} // namespace

QPoint fadeAnchorPosition(QPoint anchor, QSize card, QSize area)
{
    return {placeOnAxis(anchor.x(), card.width(), area.width()), placeOnAxis(anchor.y(), card.height(), area.height())};
}
