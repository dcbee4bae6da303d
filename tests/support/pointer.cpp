/*
 * Gives a widget mouse input by two routes: hovering moves the real cursor and waits until the
 * application sees the move, while clicks are built as window events with times the caller picks.
 * The clicks share one clock, QTest's last mouse timestamp: a click time is read from it, and each
 * click pushes it on. A widget's window needs its native handle before a click is sent to it.
 */
#include "support/pointer.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

#include <algorithm>

namespace {

// One left-button event at `at` of `widget`, handed to its window as the window system hands one over.
void sendLeftButton(QWidget *widget, QPoint at, QEvent::Type type, unsigned long timestampMs)
{
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    const QPointF local = widget->mapTo(top, QPointF(at));
    // The button state is the one after the event: the left button is down once pressed, and no
    // button is down once released.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), held, Qt::LeftButton, type, Qt::NoModifier,
                        int(timestampMs));
}

// Notes when the window system reports the pointer at one place: the enter and leave events of that move have
// been delivered by then.
class PointerArrival : public QObject {
public:
    // Filters the whole application, since the move may reach a widget other than the hovered one;
    // QObject's destructor takes the filter away.
    explicit PointerArrival(QPoint global) : _global(global) { qApp->installEventFilter(this); }
    bool arrived() const { return _arrived; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove
            && static_cast<QMouseEvent *>(event)->globalPosition().toPoint() == _global)
            _arrived = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QPoint _global;
    bool _arrived = false;
};

} // namespace

bool hoverOver(QWidget *widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    // With the pointer already there no move would be reported and the wait below would run out,
    // so the widget's present state answers.
    if (QCursor::pos() == global)
        return widget->underMouse();
    PointerArrival arrival(global);
    QCursor::setPos(global);
    return QTest::qWaitFor([&arrival] { return arrival.arrived(); });
}

unsigned long nextClickTime()
{
    return (unsigned long)(QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval);
}

void clickAtTimeWithoutEventLoop(QWidget *widget, QPoint at, unsigned long timestampMs)
{
    sendLeftButton(widget, at, QEvent::MouseButtonPress, timestampMs);
    sendLeftButton(widget, at, QEvent::MouseButtonRelease, timestampMs);
    // The clock never runs back: with an interval of 500, a click at 1000 sets it to 1500, and a
    // late one stamped 200 leaves it there.
    QTest::lastMouseTimestamp =
        std::max(QTest::lastMouseTimestamp, int(timestampMs) + QTest::mouseDoubleClickInterval);
}

void clickAtTime(QWidget *widget, QPoint at, unsigned long timestampMs)
{
    clickAtTimeWithoutEventLoop(widget, at, timestampMs);
    QCoreApplication::processEvents();
}

void doubleClick(QWidget *widget, QPoint at)
{
    // Taken once, before the first click moves the clock on by a whole interval.
    const unsigned long first = nextClickTime();
    clickAtTime(widget, at, first);
    clickAtTime(widget, at, first + 100);
}
