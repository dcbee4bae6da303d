#include "support/pointer.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

namespace {

// Notes when the window system reports the pointer at one place: the enter and leave events of that move have
// been delivered by then.
class PointerArrival : public QObject {
public:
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
    if (QCursor::pos() == global)
        return widget->underMouse();
    PointerArrival arrival(global);
    QCursor::setPos(global);
    return QTest::qWaitFor([&arrival] { return arrival.arrived(); });
}
