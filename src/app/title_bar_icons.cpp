/*
 * Paints the title bar's icons and the program's logo as vector shapes on a painter the caller
 * owns. Both functions save the painter's state first and restore it last, so the caller's pen,
 * brush and font survive the call. Icon shapes are given as fractions of a square centred in the
 * caller's box, so one description serves each size a button or chip asks for.
 */
#include "app/title_bar_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

QPen linePen(const QColor &colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

void paintTitleBarIcon(QPainter &painter, TitleBarIcon icon, const QRectF &box, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // A twelfth of the side, but at least one pixel: a 20-pixel icon gets about 1.67, a 12-pixel
    // one or smaller gets 1.
    const qreal stroke = qMax(1.0, s / 12);
    painter.setPen(linePen(colour, stroke));
    painter.setBrush(Qt::NoBrush);
    // Maps fractions of the square to painter coordinates: for a 20-pixel square at (8, 5),
    // at(0.5, 0.2) is (18, 9).
    const auto at = [&r](qreal fx, qreal fy) { return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()); };
    switch (icon) {
    case TitleBarIcon::Label: {
        // A price tag: a body with a cut corner and a punched hole.
        QPainterPath tag;
        tag.moveTo(at(0.12, 0.2));
        tag.lineTo(at(0.62, 0.2));
        tag.lineTo(at(0.9, 0.5));
        tag.lineTo(at(0.62, 0.8));
        tag.lineTo(at(0.12, 0.8));
        tag.closeSubpath();
        // The tag keeps its own colours and ignores `colour`.
        painter.setBrush(QColor(0x67, 0x3A, 0xB7));
        painter.setPen(Qt::NoPen);
        painter.drawPath(tag);
        painter.setBrush(Qt::white);
        painter.drawEllipse(at(0.64, 0.5), s * 0.07, s * 0.07);
        break;
    }
    case TitleBarIcon::Add:
        painter.drawLine(at(0.5, 0.2), at(0.5, 0.8));
        painter.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        break;
    case TitleBarIcon::Close:
        painter.drawLine(at(0.22, 0.22), at(0.78, 0.78));
        painter.drawLine(at(0.78, 0.22), at(0.22, 0.78));
        break;
    case TitleBarIcon::Minimise: painter.drawLine(at(0.2, 0.5), at(0.8, 0.5)); break;
    case TitleBarIcon::Maximise: painter.drawRect(QRectF(at(0.2, 0.2), at(0.8, 0.8))); break;
    case TitleBarIcon::Restore:
        painter.drawRect(QRectF(at(0.2, 0.35), at(0.65, 0.8)));
        // The window behind is an open line that starts on the front rectangle's top edge and ends
        // on its right edge, so the covered corner is not drawn.
        painter.drawPolyline(QPolygonF{at(0.35, 0.35), at(0.35, 0.2), at(0.8, 0.2), at(0.8, 0.65), at(0.65, 0.65)});
        break;
    case TitleBarIcon::Menu:
        for (qreal y : {0.28, 0.5, 0.72})
            painter.drawLine(at(0.18, y), at(0.82, y));
        break;
    }
    painter.restore();
}

void paintProgramLogo(QPainter &painter, const QRectF &box, qreal left, qreal height)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // For a 180 × 30 box, `left` 14 and `height` 24, the square spans 14 to 38 across and 3 to 27
    // down.
    const QRectF mark(box.left() + left, box.center().y() - height / 2, height, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x67, 0x3A, 0xB7));
    painter.drawRoundedRect(mark, height * 0.22, height * 0.22);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qRound(height * 0.7));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("Q"));
    // The same bold font, slightly smaller for the name: at height 24 the letter is 17 pixels and
    // the name 15.
    font.setPixelSize(qRound(height * 0.62));
    painter.setFont(font);
    painter.setPen(QColor(0x0D, 0x0D, 0x0D));
    const QRectF name(mark.right() + height * 0.3, mark.top(), box.right() - mark.right(), height);
    painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Qembra"));
    painter.restore();
}
