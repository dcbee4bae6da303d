/*
 * Draws each glyph from lines, arcs and paths whose coordinates are fractions of a square, so one
 * description serves every size. The painting function fits that square into the caller's box and
 * picks the shape by the enum value. The icon function runs the same painting on a transparent
 * pixmap, so widgets that paint themselves and buttons that take an icon show the same glyphs.
 */
#include "home/home_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void paintHomeIcon(QPainter &painter, HomeIcon icon, const QRectF &box, const QColor &colour)
{
    // Pen, brush and render hint change below; the matching restore hands the painter back to the
    // caller as it was, so no case may return early.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = qMin(box.width(), box.height());
    // The largest centred square of the box: a box of 40 by 20 at the origin gives s = 20 and a
    // square starting at (10, 0), so glyphs are never stretched.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const auto at = [&r, s](double x, double y) { return QPointF(r.left() + x * s, r.top() + y * s); };
    const auto rectAt = [&at, s](double x, double y, double w, double h) {
        return QRectF(at(x, y), QSizeF(w * s, h * s));
    };
    // The stroke grows with the glyph, 2 wide at 24, and stays at 1 for sizes below 12 so that
    // small glyphs don't fade.
    painter.setPen(QPen(colour, qMax(1.0, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case HomeIcon::Add:
        painter.drawLine(at(0.5, 0.15), at(0.5, 0.85));
        painter.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        break;
    case HomeIcon::File:
        painter.drawPolygon(
            QPolygonF({at(0.1, 0.25), at(0.4, 0.25), at(0.5, 0.35), at(0.9, 0.35), at(0.9, 0.8), at(0.1, 0.8)}));
        break;
    case HomeIcon::Recent:
        painter.drawEllipse(rectAt(0.12, 0.12, 0.76, 0.76));
        painter.drawPolyline(QPolygonF({at(0.5, 0.28), at(0.5, 0.5), at(0.66, 0.6)}));
        break;
    case HomeIcon::Cloud: {
        QPainterPath cloud;
        cloud.addEllipse(rectAt(0.12, 0.42, 0.34, 0.34));
        cloud.addEllipse(rectAt(0.3, 0.22, 0.42, 0.42));
        cloud.addEllipse(rectAt(0.54, 0.4, 0.34, 0.36));
        // Merges the three overlapping ellipses into one outline; without it their inner arcs
        // would show.
        painter.drawPath(cloud.simplified());
        break;
    }
    case HomeIcon::PrintImage:
        painter.drawRoundedRect(rectAt(0.12, 0.18, 0.76, 0.64), s * 0.06, s * 0.06);
        painter.drawPolyline(
            QPolygonF({at(0.18, 0.74), at(0.42, 0.46), at(0.58, 0.62), at(0.68, 0.52), at(0.82, 0.7)}));
        painter.drawEllipse(rectAt(0.6, 0.28, 0.1, 0.1));
        break;
    case HomeIcon::Feedback:
        painter.drawPolygon(QPolygonF({at(0.12, 0.2), at(0.88, 0.2), at(0.88, 0.68), at(0.42, 0.68), at(0.24, 0.84),
                                       at(0.26, 0.68), at(0.12, 0.68)}));
        break;
    case HomeIcon::Keyboard:
        painter.drawRoundedRect(rectAt(0.06, 0.24, 0.88, 0.52), s * 0.06, s * 0.06);
        // The points land at 0.26, 0.42, 0.58 and 0.74, evenly about the middle. The round cap of
        // the pen makes each a dot as wide as the stroke.
        for (double x : {0.22, 0.38, 0.54, 0.7})
            painter.drawPoint(at(x + 0.04, 0.4));
        painter.drawLine(at(0.3, 0.6), at(0.7, 0.6));
        break;
    case HomeIcon::Person:
        painter.drawEllipse(rectAt(0.34, 0.12, 0.32, 0.32));
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. The shoulders end at 0.82 although the rectangle reaches down to 1.12.
        painter.drawArc(rectAt(0.16, 0.52, 0.68, 0.6), 0, 180 * 16);
        break;
    case HomeIcon::Lock:
        painter.drawRoundedRect(rectAt(0.2, 0.44, 0.6, 0.44), s * 0.06, s * 0.06);
        painter.drawArc(rectAt(0.32, 0.14, 0.36, 0.5), 0, 180 * 16);
        break;
    case HomeIcon::Eye:
    case HomeIcon::EyeCrossed: {
        QPainterPath eye;
        eye.moveTo(at(0.08, 0.5));
        eye.quadTo(at(0.5, 0.1), at(0.92, 0.5));
        eye.quadTo(at(0.5, 0.9), at(0.08, 0.5));
        painter.drawPath(eye);
        painter.drawEllipse(rectAt(0.4, 0.4, 0.2, 0.2));
        if (icon == HomeIcon::EyeCrossed)
            painter.drawLine(at(0.18, 0.18), at(0.82, 0.82));
        break;
    }
    case HomeIcon::Sparkle: {
        // A four-pointed star with a small one beside it, filled.
        const auto star = [&at](double cx, double cy, double r) {
            QPainterPath path;
            path.moveTo(at(cx, cy - r));
            // The control point is the star's centre, which pulls each side inwards between two
            // tips.
            path.quadTo(at(cx, cy), at(cx + r, cy));
            path.quadTo(at(cx, cy), at(cx, cy + r));
            path.quadTo(at(cx, cy), at(cx - r, cy));
            path.quadTo(at(cx, cy), at(cx, cy - r));
            return path;
        };
        painter.setBrush(colour);
        painter.drawPath(star(0.42, 0.55, 0.36));
        painter.drawPath(star(0.8, 0.2, 0.14));
        break;
    }
    case HomeIcon::Bulb:
        painter.drawEllipse(rectAt(0.24, 0.1, 0.52, 0.52));
        painter.drawLine(at(0.4, 0.72), at(0.6, 0.72));
        painter.drawLine(at(0.42, 0.86), at(0.58, 0.86));
        break;
    }
    painter.restore();
}

QIcon homeIcon(HomeIcon icon, int size, const QColor &colour)
{
    // Twice the pixels with a device pixel ratio of 2: the painter still works in `size` units,
    // and the icon stays sharp on a high density screen.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintHomeIcon(painter, icon, QRectF(0, 0, size, size), colour);
    return QIcon(pixmap);
}
