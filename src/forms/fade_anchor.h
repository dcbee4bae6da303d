#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// How far inside the window's edges every popup card stays.
constexpr int popupEdgeMargin = 8;

// Where a popup card of size `card` opened at `anchor` sits in a window area of size `area`: at the anchor,
// moved so that it ends 8 px inside the right and bottom edges, then so that it starts at least 8 px inside
// the left and top edges (those win for a card larger than the area).
QPoint fadeAnchorPosition(QPoint anchor, QSize card, QSize area);

// Which side of its field a popup card opens on when it has the room.
enum class PopupSide { below, above };

// Where a card of fixed size opened beside `field` (window coordinates) sits in a window area of size `area`:
// `gap` px from the field on the `preferred` side when it fits there 8 px inside the window, else on the
// other side when it fits there, else moved in from the preferred side until it does. Across, it starts at
// the field's left edge, moved in by the anchor rule.
QPoint cardBesideField(QRect field, QSize card, QSize area, PopupSide preferred, int gap);

// Where a list of `list` size (it scrolls when shortened) opens under `field`: right under it when it fits
// there 8 px inside the window, else right above it when it fits there, else on the side with more room,
// shortened to that room. Across, as a card beside its field.
QRect listBesideField(QRect field, QSize list, QSize area);
