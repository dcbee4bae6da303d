#include "forms/form_icons.h"

#include <QPainter>

void paintFormIcon(QPainter &painter, FormIcon icon, const QRectF &box, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const auto at = [&r](qreal fx, qreal fy) { return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()); };
    painter.setPen(QPen(colour, qMax(1.2, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case FormIcon::ChevronRight:
        painter.drawPolyline(QPolygonF({at(0.38, 0.25), at(0.62, 0.5), at(0.38, 0.75)}));
        break;
    case FormIcon::ChevronDown:
        painter.drawPolyline(QPolygonF({at(0.25, 0.38), at(0.5, 0.62), at(0.75, 0.38)}));
        break;
    case FormIcon::ArrowUp:
    case FormIcon::ArrowDown: {
        const bool up = icon == FormIcon::ArrowUp;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({at(0.2, up ? 0.65 : 0.35), at(0.8, up ? 0.65 : 0.35), at(0.5, up ? 0.3 : 0.7)}));
        break;
    }
    case FormIcon::Plus:
        painter.drawLine(at(0.5, 0.2), at(0.5, 0.8));
        painter.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        break;
    case FormIcon::Close:
        painter.drawLine(at(0.25, 0.25), at(0.75, 0.75));
        painter.drawLine(at(0.75, 0.25), at(0.25, 0.75));
        break;
    case FormIcon::Help: {
        painter.setPen(QPen(colour, qMax(1.0, s / 14)));
        painter.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        QFont font = painter.font();
        font.setPixelSize(qRound(s * 0.7));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    painter.restore();
}
