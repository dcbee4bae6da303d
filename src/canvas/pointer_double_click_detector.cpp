#include "canvas/pointer_double_click_detector.h"

#include <QLineF>

bool LabelPointerDoubleClickDetector::press(Qt::MouseButtons buttons, QPointF windowPosition, qint64 nowMs)
{
    if (!(buttons & Qt::LeftButton))
        return false;
    // A press timed before the record (a clock that went back) starts a new record.
    if (_lastDownMs && _lastDownPosition && nowMs >= *_lastDownMs && nowMs - *_lastDownMs <= _maxIntervalMs
        && QLineF(windowPosition, *_lastDownPosition).length() <= _maxDistance) {
        _lastDownMs.reset();
        _lastDownPosition.reset();
        return true;
    }
    _lastDownMs = nowMs;
    _lastDownPosition = windowPosition;
    return false;
}
