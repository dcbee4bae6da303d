/*
 * A pair of small clickable arrows that report steps of +1 and -1. A release inside an arrow runs
 * its `onTap`, which `stacked` has bound to the shared step callback. The `inert` flag both
 * silences the tap and selects the faded look.
 */
#include "forms/form_step_arrow.h"

#include <QBoxLayout>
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
    // The inset shapes the glyph's box: a 16 × 12 arrow with margins of 3, 1, 3 and 1 leaves 10 ×
    // 10.
    paintFormIcon(painter, _icon, QRectF(rect()).marginsRemoved(_look.iconInset),
                  inert ? _look.inertColour : _look.colour);
}

void FormStepArrow::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the arrow before letting go cancels the step.
    if (!inert && onTap && rect().contains(event->position().toPoint()))
        onTap();
}

// The arrows belong to `parent`; the result merely points at them. Both taps hold their own copy
// of `onStep`, so the argument need not outlive the call. The spacing of `column` itself is set to
// 0.
FormStepArrows FormStepArrows::stacked(QBoxLayout *column, const FormStepArrow::Look &look, QWidget *parent,
                                       const std::function<void(int)> &onStep)
{
    FormStepArrows arrows{new FormStepArrow(FormIcon::ArrowUp, look, parent),
                          new FormStepArrow(FormIcon::ArrowDown, look, parent)};
    arrows.up->onTap = [onStep] { onStep(+1); };
    arrows.down->onTap = [onStep] { onStep(-1); };
    column->setSpacing(0);
    column->addWidget(arrows.up);
    column->addWidget(arrows.down);
    return arrows;
}

// Both pointers must be set, as `stacked` does. `inert` is a plain field, so the repaint has to be
// asked for here.
void FormStepArrows::setInert(bool inert)
{
    for (FormStepArrow *arrow : {up, down}) {
        arrow->inert = inert;
        arrow->update();
    }
}
