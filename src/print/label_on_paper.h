#pragma once

#include "model/label_json.h"

#include <QRectF>
#include <QSizeF>

// Page sizes within this many points of each other are one size: a job's page passes through unchanged on
// such a paper, and the label lies on it at its own size.
inline constexpr double kSamePageSizePt = 1.5;
bool samePageSize(const QSizeF &a, const QSizeF &b);

// Whether the label of a job whose pages are `turned` (a quarter clockwise, for landscape) lies turned on a paper
// of this printable area: always, but on an area of the label's own unturned size, where it prints upright. A job
// that is not turned never lies turned. Raises what reading the label's geometry raises.
bool labelLiesTurnedOnPaper(const Json &labelData, bool turned, const QRectF &printableArea);
