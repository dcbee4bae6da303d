#pragma once

#include "platform/timer_scheduler.h"

#include <QObject>
#include <QPointF>

// What the canvas does with the gestures of the primary button.
class CanvasGestureHandler {
public:
    virtual ~CanvasGestureHandler() = default;
    virtual void tapDown(QPointF position) = 0;
    virtual void tap(Qt::KeyboardModifiers modifiers) = 0;
    virtual void longPressStart(QPointF position) = 0;
    virtual void longPressMove(QPointF position) = 0;
    virtual void longPressEnd() = 0;
    virtual void dragStart(QPointF position, Qt::KeyboardModifiers modifiers) = 0;
    virtual void dragUpdate(QPointF delta, Qt::KeyboardModifiers modifiers) = 0;
    virtual void dragEnd() = 0;
};

// Tells taps, long presses and drags of the primary button apart, as the toolkit's recognisers do: a
// press that moves farther than the drag distance is a drag (starting where it was pressed, so that no
// movement is lost); one held still for the long-press time is a long press; one released before either
// is a tap. Positions are those of the receiving view.
class CanvasPointerGestures : public QObject {
    Q_OBJECT
public:
    static constexpr int longPressMs = 500;

    explicit CanvasPointerGestures(CanvasGestureHandler &handler, QObject *parent = nullptr);

    void press(QPointF position);
    void move(QPointF position, Qt::KeyboardModifiers modifiers);
    void release(Qt::KeyboardModifiers modifiers);
    // The pointer went away (a lost grab, a hidden view): a drag or long press ends, a tap does not come.
    void cancel();
    bool isActive() const { return _phase != Phase::idle; }
    // Pressed, and neither a drag nor a long press yet.
    bool isPending() const { return _phase == Phase::pending; }

private:
    enum class Phase { idle, pending, dragging, longPressing };

    CanvasGestureHandler &_handler;
    Phase _phase = Phase::idle;
    QPointF _downPosition;
    QPointF _lastPosition;
    SingleShotTimer _longPressTimer{this};
};
