#include "forms/form_step_arrow.h"

#include <QMouseEvent>
#include <QPainter>

FormStepArrow::FormStepArrow(FormIcon icon, const Look &look, QWidget *parent)
    : QWidget(parent), _icon(icon), _look(look)
{
    setFixedSize(look.size);
    setCursor(Qt::PointingHandCursor);
}

void FormStepArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(inert ? _look.inertOpacity : 1.0);
    paintFormIcon(painter, _icon, QRectF(rect()).marginsRemoved(_look.iconInset),
                  inert ? _look.inertColour : _look.colour);
}

void FormStepArrow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!inert && onTap && rect().contains(event->position().toPoint()))
        onTap();
}
