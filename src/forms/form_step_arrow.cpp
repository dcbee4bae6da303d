#include "forms/form_step_arrow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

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

FormStepArrowPair FormStepArrowPair::attach(QWidget *field, QLineEdit *input, const FormStepArrow::Look &look,
                                            const std::function<void(int)> &step)
{
    const FormStepArrowPair arrows{new FormStepArrow(FormIcon::ArrowUp, look, field),
                                   new FormStepArrow(FormIcon::ArrowDown, look, field)};
    arrows.up->onTap = [step] { step(+1); };
    arrows.down->onTap = [step] { step(-1); };
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(arrows.up);
    column->addWidget(arrows.down);
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(8, 1, 4, 1);
    row->setSpacing(2);
    row->addWidget(input, 1);
    row->addLayout(column);
    return arrows;
}

void FormStepArrowPair::setInert(bool inert)
{
    for (FormStepArrow *arrow : {up, down}) {
        arrow->inert = inert;
        arrow->update();
    }
}
