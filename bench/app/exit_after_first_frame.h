#pragma once

#include <QEvent>
#include <QObject>

#include <cstdlib>

// Ends the process once the watched window's first paint has been handled, skipping teardown so that only
// the start is timed.
class ExitAfterFirstFrame : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};
