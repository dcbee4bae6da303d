/*
 * Turns raw press, move and release calls into tap, long-press and drag calls on the handler. A
 * press starts as pending; the timer, a long enough move or the release then decides what it
 * becomes. Release and cancel both return to idle, and only release can report a tap.
 */
#include "canvas/canvas_pointer_gestures.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>

CanvasPointerGestures::CanvasPointerGestures(CanvasGestureHandler &handler, QObject *parent)
    : QObject(parent), _handler(handler)
{
}

void CanvasPointerGestures::press(QPointF position)
{
    // A press during an unfinished gesture ends that one first, so the handler gets its end call
    // before the new tapDown.
    cancel();
    _phase = Phase::pending;
    _downPosition = _lastPosition = position;
    _longPressTimer.start(longPressMs, [this] {
        if (_phase != Phase::pending)
            return;
        _phase = Phase::longPressing;
        _handler.longPressStart(_downPosition);
    });
    _handler.tapDown(position);
}

void CanvasPointerGestures::move(QPointF position, Qt::KeyboardModifiers modifiers)
{
    switch (_phase) {
    case Phase::pending:
        if (QLineF(_downPosition, position).length() <= QGuiApplication::styleHints()->startDragDistance())
            return;
        _longPressTimer.stop();
        _phase = Phase::dragging;
        // Leaves the switch to send the first update too: pressed at x 10 and moved to 30, the
        // drag starts at 10 with delta 20.
        _handler.dragStart(_downPosition, modifiers);
        break;
    case Phase::longPressing: _handler.longPressMove(position); return;
    case Phase::dragging: break;
    case Phase::idle: return;
    }
    const QPointF delta = position - _lastPosition;
    _lastPosition = position;
    _handler.dragUpdate(delta, modifiers);
}

void CanvasPointerGestures::release(Qt::KeyboardModifiers modifiers)
{
    const Phase phase = _phase;
    // Idle before the handler runs, so a cancel made from within it ends nothing twice.
    _phase = Phase::idle;
    _longPressTimer.stop();
    if (phase == Phase::pending)
        _handler.tap(modifiers);
    else if (phase == Phase::dragging)
        _handler.dragEnd();
    else if (phase == Phase::longPressing)
        _handler.longPressEnd();
}

void CanvasPointerGestures::cancel()
{
    const Phase phase = _phase;
    _phase = Phase::idle;
    _longPressTimer.stop();
    if (phase == Phase::dragging)
        _handler.dragEnd();
    else if (phase == Phase::longPressing)
        _handler.longPressEnd();
}
