/*
 * Tells taps, double taps and window drags apart by storing the pointer and window positions at
 * the press and comparing later events with them.
 */
#include "app/window_drag_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

void WindowDragArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    _pressed = true;
    _dragging = false;
    _systemMove = false;
    _pressGlobal = event->globalPosition().toPoint();
    _windowAtPress = window()->pos();
    event->accept();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!_pressed)
        return;
    const QPoint now = event->globalPosition().toPoint();
    // Once _dragging is set this test is skipped, so a system move is requested once per drag.
    // Manhattan length adds both axes: for a drag distance of 10, a pointer 6 right and 4 down
    // starts the drag.
    if (!_dragging && (now - _pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
        _dragging = true;
        // The window manager moves the window itself where it can; otherwise follow the pointer.
        QWindow *handle = window()->windowHandle();
        _systemMove = handle && handle->startSystemMove();
    }
    // The position is worked out from the press, not from the previous event, so skipped events
    // add no error. A maximised window stays where it is.
    if (_dragging && !_systemMove && !window()->isMaximized())
        window()->move(_windowAtPress + now - _pressGlobal);
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!_pressed || event->button() != Qt::LeftButton)
        return;
    _pressed = false;
    if (!_dragging && rect().contains(event->position().toPoint()))
        tapped(event->position().toPoint());
    _dragging = false;
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        doubleTapped();
    // The second press also counts as a press, so that a drag may start from it.
    mousePressEvent(event);
}

void toggleMaximised(QWidget *window)
{
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}
