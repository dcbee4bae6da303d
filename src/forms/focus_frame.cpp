#include "forms/focus_frame.h"

#include "platform/brand_palette.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

void paintFocusFrame(QPainter &painter, const QWidget &control, qreal radius)
{
    if (!control.hasFocus())
        return;
    constexpr qreal ring = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outer = QRectF(control.rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setPen(QPen(QColor(brand::blue), ring));
    painter.drawRoundedRect(outer, radius, radius);
    // A white line inside it keeps the ring apart from a control filled with the accent colour.
    const QRectF inner = outer.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(inner, std::max<qreal>(radius - 1.5, 0), std::max<qreal>(radius - 1.5, 0));
    painter.restore();
}
