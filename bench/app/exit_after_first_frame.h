#pragma once

#include <QEvent>
#include <QObject>

#include <cstdlib>
#include <functional>

// Ends the process once the watched window's first paint has been handled, skipping teardown so that only
// the start is timed. `beforeExit` removes what the skipped teardown would have removed (temporary folders).
class ExitAfterFirstFrame : public QObject {
public:
    explicit ExitAfterFirstFrame(std::function<void()> beforeExit = {}) : _beforeExit(std::move(beforeExit)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (_beforeExit)
                        _beforeExit();
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _beforeExit;
};
