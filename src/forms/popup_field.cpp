/*
 * Gathers the mouse and keyboard ways of opening a popup into one call to openPopup, telling the
 * subclass which of the two asked. Focus changes only schedule a repaint here.
 */
#include "forms/popup_field.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool opensPopup(const QKeyEvent &key)
{
    // Enter on the keypad carries the keypad modifier, so it is masked out; otherwise that key
    // would fail the comparison with NoModifier.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Down:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace

PopupField::PopupField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void PopupField::keyPressEvent(QKeyEvent *event)
{
    if (opensPopup(*event)) {
        openPopup(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopupField::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the field cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openPopup(false);
}

void PopupField::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void PopupField::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
