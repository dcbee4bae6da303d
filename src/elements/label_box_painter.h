#pragma once

#include "model/label_json.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// The label box colour: colour text RRGGBB (every "#" removed, padded on the left with "0", the first six
// characters read) at the given opacity; text that does not read gives opaque white whatever the opacity.
QColor labelBackgroundColor(const QString &text, double alpha);

// Corner radius of a label box from the label's `shape`: 1 rounded, min(20 % of the shorter side, 8);
// 2 ends fully rounded; anything else square (0).
qreal labelBoxCornerRadius(std::int64_t shape, const QSizeF &box);

// Paints one column's label box at (0, 0) with the given size: the background colour and opacity, the
// corner shape and, when `bgImagePath` is text, the background picture fitted whole and clipped to the
// corners. A given `cornerRadius` replaces the radius of labelBoxCornerRadius (the thumbnails round their
// corners by a rule of their own). Returns false, painting nothing, when a key has the wrong JSON kind (one
// "[LabelBoxPaint]" console line). The painter's state is left as it was.
bool paintLabelBox(QPainter &painter, const Json &label, const QSizeF &box,
                   std::optional<qreal> cornerRadius = std::nullopt);
