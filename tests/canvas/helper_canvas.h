#pragma once

#include "canvas/canvas_view_geometry.h"
#include "support/json_text.h"

#include <QPointF>
#include <QString>

#include <cmath>

inline bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) < tolerance;
}
inline bool near(QPointF a, QPointF b, double tolerance = 1e-9)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

// A 40 × 30 mm label at fit 1 in a 1000 × 700 canvas view: the label box lies at 190..790 × 115..565 of
// the canvas area, whose centre is (490, 340).
inline CanvasViewGeometry standardGeometry(double scale = 1, int quarterTurns = 0)
{
    CanvasViewGeometry geometry;
    geometry.fit = computeCanvasFit(1000, 700, 40, 30);
    geometry.quarterTurns = quarterTurns;
    geometry.view.scale = scale;
    return geometry;
}
