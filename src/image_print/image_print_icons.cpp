/*
 * Paints the icons with QPainter strokes instead of loading image files. A request enters at
 * imagePrintPixmap, which prepares a transparent pixmap and a painter scaled so that `draw` can
 * work in 24-unit coordinates whatever the size. `draw` picks the strokes for the icon and leaves
 * arrow tips and alignment lines to two helpers. Pen, colour and scale are set before `draw` runs,
 * and the shapes rely on them.
 */
#include "image_print/image_print_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// At angle 0 the head points right, and positive angles turn it clockwise. With tip (12, 4) and
// -90 the strokes end at (9, 7) and (15, 7), so it points up.
void arrowHead(QPainter &p, QPointF tip, double angleDeg)
{
    // Without save and restore, strokes drawn after the head, such as Upload's tray, would be
    // shifted and turned too.
    p.save();
    p.translate(tip);
    p.rotate(angleDeg);
    p.drawLine(QPointF(0, 0), QPointF(-3, -3));
    p.drawLine(QPointF(0, 0), QPointF(-3, 3));
    p.restore();
}

void bars(QPainter &p, bool vertical, int align)
{
    // Three lines of different lengths aligned to one side or centred, on a 24-unit grid.
    const double lengths[] = {16, 10, 13};
    for (int i = 0; i < 3; ++i) {
        const double l = lengths[i], at = 6 + i * 6;
        // For length 10 the line starts at 4, 7 or 10 for align 0, 1 or 2; the 16-unit line spans
        // 4 to 20 in all three.
        const double from = align == 0 ? 4 : align == 1 ? 12 - l / 2 : 20 - l;
        if (vertical)
            p.drawLine(QPointF(at, from), QPointF(at, from + l));
        else
            p.drawLine(QPointF(from, at), QPointF(from + l, at));
    }
}

// Draws the icon on a 24 × 24 grid.
void draw(QPainter &p, ImagePrintIcon icon)
{
    switch (icon) {
    case ImagePrintIcon::Upload:
        p.drawLine(QPointF(12, 4), QPointF(12, 16));
        arrowHead(p, {12, 4}, -90);
        p.drawPolyline(QPolygonF({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
        break;
    case ImagePrintIcon::Crop:
        p.drawPolyline(QPolygonF({{7, 2}, {7, 17}, {22, 17}}));
        p.drawPolyline(QPolygonF({{2, 7}, {17, 7}, {17, 22}}));
        break;
    case ImagePrintIcon::AddText:
        p.drawLine(QPointF(5, 5), QPointF(19, 5));
        p.drawLine(QPointF(12, 5), QPointF(12, 20));
        break;
    case ImagePrintIcon::EqualRatio:
        p.drawRect(QRectF(4, 7, 16, 10));
        p.drawRect(QRectF(8, 9.5, 8, 5));
        break;
    case ImagePrintIcon::FillPage:
        p.drawRect(QRectF(4, 4, 16, 16));
        arrowHead(p, {19, 12}, 0);
        arrowHead(p, {5, 12}, 180);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case ImagePrintIcon::Turn0:
    case ImagePrintIcon::Turn90:
    case ImagePrintIcon::Turn180: {
        const double turn = icon == ImagePrintIcon::Turn0 ? 0 : icon == ImagePrintIcon::Turn90 ? 90 : 180;
        // The origin moves to the middle of the grid so that the sheet turns in place. The short
        // line marks its top edge: at 90 degrees it lies right of the centre.
        p.translate(12, 12);
        p.rotate(turn);
        p.drawRect(QRectF(-6, -8, 12, 16));
        p.drawLine(QPointF(-3, -4), QPointF(3, -4));
        break;
    }
    case ImagePrintIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case ImagePrintIcon::Broken:
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawPolyline(QPolygonF({{4, 14}, {9, 10}, {12, 13}, {15, 9}, {20, 13}}));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case ImagePrintIcon::DragImage:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawEllipse(QPointF(8, 10), 1.5, 1.5);
        p.drawPolyline(QPolygonF({{3, 17}, {10, 12}, {14, 15}, {21, 10}}));
        break;
    case ImagePrintIcon::Scissors:
        p.drawEllipse(QPointF(7, 17), 3, 3);
        p.drawEllipse(QPointF(17, 17), 3, 3);
        p.drawLine(QPointF(9, 15), QPointF(18, 3));
        p.drawLine(QPointF(15, 15), QPointF(6, 3));
        break;
    case ImagePrintIcon::Segments:
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case ImagePrintIcon::AlignLeft:
        bars(p, false, 0);
        break;
    case ImagePrintIcon::AlignHCentre:
        bars(p, false, 1);
        break;
    case ImagePrintIcon::AlignRight:
        bars(p, false, 2);
        break;
    case ImagePrintIcon::AlignTop:
        bars(p, true, 0);
        break;
    case ImagePrintIcon::AlignVCentre:
        bars(p, true, 1);
        break;
    case ImagePrintIcon::AlignBottom:
        bars(p, true, 2);
        break;
    }
}

} // namespace

QPixmap imagePrintPixmap(ImagePrintIcon icon, const QColor &colour, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    // Set before the painter opens, so that painting uses logical units: size 16 gives 32 × 32
    // pixels but coordinates from 0 to 16.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 24.0 keeps the fraction; integer division would turn 16 / 24 into 0.
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, icon);
    return pixmap;
}

QIcon imagePrintIconOf(ImagePrintIcon icon, const QColor &colour, int size)
{
    return QIcon(imagePrintPixmap(icon, colour, size));
}
