/*
 * Draws a shape by building its outline inside the inset box, filling it if asked, then stroking
 * it. Dashes and dots are not left to the pen: the outline is flattened into polygons, the style
 * is laid out as distances along each one, and the parts between those distances become sub-paths
 * for a solid pen.
 */
#include "elements/label_shape_element.h"

#include "model/element_map.h"
#include "model/shape_element_map.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Lengths in the path's own units, not in multiples of the pen width as in a QPen dash pattern, so
// a thicker stroke keeps the same dashes.
constexpr qreal dashLength = 6;
constexpr qreal dashGap = 4;
constexpr qreal dotGap = 4;
constexpr qreal dashDotGap = 3;
constexpr qreal dashDotDot = 2;
// Curved contours are measured on a polygon this many times finer than one canvas pixel, so that dashes
// on circles stay smooth when the canvas is zoomed in.
constexpr qreal curveMeasureScale = 16;

void addPiece(QList<LineStylePiece> &pieces, qreal start, qreal end, qreal length)
{
    // Cuts the last piece off at the contour's end.
    pieces.append({start, std::min(end, length)});
}

// Appends the part of a polyline between two distances along it, as a sub-path of its own.
void appendPolylinePiece(QPainterPath &out, const QPolygonF &line, const QList<qreal> &distances, qreal start,
                         qreal end)
{
    const auto pointAt = [&](int segment, qreal distance) {
        const qreal segmentLength = distances[segment + 1] - distances[segment];
        // Repeated points make a segment of no length; t is then 0 instead of a division by zero.
        const qreal t = segmentLength > 0 ? (distance - distances[segment]) / segmentLength : 0;
        return line[segment] + (line[segment + 1] - line[segment]) * t;
    };
    // Finds the segment holding the start, stopping at the last one so that segment + 1 stays a
    // valid index. With distances 0, 10, 30, a piece from 8 to 14 starts in segment 0, passes
    // through the corner at 10 and ends a fifth of the way along segment 1.
    int segment = 0;
    while (segment + 2 < line.size() && distances[segment + 1] <= start)
        ++segment;
    out.moveTo(pointAt(segment, start));
    while (segment + 2 < line.size() && distances[segment + 1] < end) {
        out.lineTo(line[segment + 1]);
        ++segment;
    }
    out.lineTo(pointAt(segment, end));
}

QPen outlinePen(const QColor &colour, qreal width, Qt::PenCapStyle cap)
{
    // Solid, because the gaps are already cut out of the path it strokes.
    QPen pen(colour, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(4);
    return pen;
}

} // namespace

QPainterPath buildLabelShapePath(const QString &shapeType, qreal w, qreal h)
{
    QPainterPath path;
    if (shapeType == QLatin1String("line")) {
        path.moveTo(0, h / 2);
        path.lineTo(w, h / 2);
    } else if (shapeType == QLatin1String("rect")) {
        path.addRect(0, 0, w, h);
    } else if (shapeType == QLatin1String("circle")) {
        // The shorter side is the diameter: a 100 × 60 box gives a circle of 60 centred at (50,
        // 30).
        const qreal d = std::min(w, h);
        path.addEllipse(QPointF(w / 2, h / 2), d / 2, d / 2);
    } else if (shapeType == QLatin1String("ellipse")) {
        path.addEllipse(0, 0, w, h);
    } else if (shapeType == QLatin1String("triangle")) {
        path.moveTo(w / 2, 0);
        path.lineTo(w, h);
        path.lineTo(0, h);
        path.closeSubpath();
    }
    return path;
}

bool lineStyleIsPatterned(const QString &lineStyle)
{
    return lineStyle == QLatin1String("dashed") || lineStyle == QLatin1String("dotted")
           || lineStyle == QLatin1String("dashdot");
}

QList<LineStylePiece> lineStylePieces(const QString &lineStyle, qreal length, qreal strokeWidth)
{
    QList<LineStylePiece> pieces;
    if (lineStyle == QLatin1String("dashed")) {
        // A length of 25 gives 0–6, 10–16 and a shortened 20–25.
        for (qreal at = 0; at < length; at += dashLength + dashGap)
            addPiece(pieces, at, at + dashLength, length);
    } else if (lineStyle == QLatin1String("dotted")) {
        // A dot never runs backwards, so the walk ends even for a stroke width of zero or below.
        for (qreal at = 0; at < length;) {
            // Inside the loop length - at is above zero, which keeps clamp's bounds in order. A
            // width of 2 along a length of 10 gives 0–2 and 6–8; the next start, 12, ends the
            // walk.
            const qreal dot = std::clamp(strokeWidth, qreal(0), length - at);
            addPiece(pieces, at, at + dot, length);
            at += dot + dotGap;
        }
    } else if (lineStyle == QLatin1String("dashdot")) {
        // One round takes 6 + 3 + 2 + 3 = 14, so a length of 20 gives 0–6, 9–11 and 14–20.
        for (qreal at = 0; at < length;) {
            addPiece(pieces, at, at + dashLength, length);
            at += dashLength + dashDotGap;
            // The gap after a dash may already pass the end: at length 8 the dot would start at 9
            // and be cut to end at 8, running backwards.
            if (at >= length)
                break;
            addPiece(pieces, at, at + dashDotDot, length);
            at += dashDotDot + dashDotGap;
        }
    }
    return pieces;
}

QPainterPath buildLineStylePath(const QPainterPath &path, const QString &lineStyle, qreal strokeWidth)
{
    // Returned before any flattening, so an unpatterned outline keeps its true curves.
    if (!lineStyleIsPatterned(lineStyle))
        return path;
    QPainterPath out;
    const QTransform fine = QTransform::fromScale(curveMeasureScale, curveMeasureScale);
    const QTransform back = fine.inverted();
    for (const QPolygonF &finePolygon : path.toSubpathPolygons(fine)) {
        // Scaled back before measuring, so that the pieces' lengths apply in the shape's own
        // units.
        const QPolygonF contour = back.map(finePolygon);
        if (contour.size() < 2)
            continue;
        // The distance along the contour to each point, one entry per point: a 100 × 50 rectangle
        // gives 0, 100, 150, 250, 300. The pattern starts afresh on each contour.
        QList<qreal> distances{0};
        for (int i = 1; i < contour.size(); ++i)
            distances.append(distances.last() + QLineF(contour[i - 1], contour[i]).length());
        for (const LineStylePiece &piece : lineStylePieces(lineStyle, distances.last(), strokeWidth))
            appendPolylinePiece(out, contour, distances, piece.start, piece.end);
    }
    return out;
}

void paintLabelShapeElement(QPainter &painter, const Json &element)
{
    const ShapeSettings shape = readShapeSettings(element);
    const QSizeF box = labelElementDrawBox(element).size();
    const qreal strokeWidth = std::max(0.0, shape.strokeWidth);
    const bool filled = shape.shapeType != QLatin1String("line") && shape.fillMode == QLatin1String("fill");
    // A box narrower or lower than two insets gives a side of zero, not a negative one; a 116 × 66
    // box leaves 100 × 50 to draw in.
    const qreal w = std::max(0.0, box.width() - 2 * labelShapeInset);
    const qreal h = std::max(0.0, box.height() - 2 * labelShapeInset);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(labelShapeInset, labelShapeInset);
    // Without a stroke colour the outline is invisible.
    const bool stroked = shape.strokeColor.has_value();

    if (shape.shapeType == QLatin1String("rect") && shape.cornerRadius > 0) {
        // Rounded rectangles use flat caps, so their dots come out square.
        const qreal radius = std::min({shape.cornerRadius, w / 2, h / 2});
        // The radius is held to half the shorter side: 40 asked for in 100 × 50 becomes 25.
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
        if (filled)
            painter.fillPath(rounded, Qt::black);
        if (stroked)
            painter.strokePath(buildLineStylePath(rounded, shape.lineStyle, strokeWidth),
                               outlinePen(*shape.strokeColor, strokeWidth, Qt::FlatCap));
        return;
    }
    const QPainterPath plain = buildLabelShapePath(shape.shapeType, w, h);
    // The fill is black whatever the stroke colour, and goes first so that the outline lies over
    // it.
    if (filled)
        painter.fillPath(plain, Qt::black);
    // Round caps add half the stroke width at both ends of a piece, so a dot of width 2 is drawn 4
    // long.
    if (stroked)
        painter.strokePath(buildLineStylePath(plain, shape.lineStyle, strokeWidth),
                           outlinePen(*shape.strokeColor, strokeWidth, Qt::RoundCap));
}
