#pragma once

#include <QPoint>
#include <QSize>

// Where a popup card of size `card` opened at `anchor` sits in a window area of size `area`: at the anchor,
// moved so that it ends 8 px inside the right and bottom edges, then so that it starts at least 8 px inside
// the left and top edges (those win for a card larger than the area).
QPoint fadeAnchorPosition(QPoint anchor, QSize card, QSize area);
