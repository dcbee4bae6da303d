#pragma once

#include "model/label_json.h"

#include <QList>
#include <QPainterPath>
#include <QString>

class QPainter;

// How far a shape is drawn in from every edge of its box, in pixels: a line's box is two insets longer than
// the line it draws.
inline constexpr qreal labelShapeInset = 8;

// The plain outline of a "line", "rect", "circle", "ellipse" or "triangle" in a w × h box with the
// origin at its top left; any other type gives an empty path.
QPainterPath buildLabelShapePath(const QString &shapeType, qreal w, qreal h);

// One drawn piece of a patterned outline, as distances along its contour.
struct LineStylePiece {
    qreal start;
    qreal end;
    bool operator==(const LineStylePiece &) const = default;
};

// "dashed", "dotted" and "dashdot" draw pieces; "solid" and any other text draw the outline whole.
bool lineStyleIsPatterned(const QString &lineStyle);
// The pieces of a patterned style along one contour of the given length (a dot is strokeWidth long).
QList<LineStylePiece> lineStylePieces(const QString &lineStyle, qreal length, qreal strokeWidth);
// The outline cut into its style's pieces, each contour on its own, each piece its own sub-path; the
// path itself for a style that is not patterned.
QPainterPath buildLineStylePath(const QPainterPath &path, const QString &lineStyle, qreal strokeWidth);

// Draws a "shape" element map in its unrotated box of width × height, labelShapeInset in from every edge.
void paintLabelShapeElement(QPainter &painter, const Json &element);
