#include "app/arrow_nudge_hold.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointF>

#include <algorithm>

namespace {

constexpr int frameMs = 16;
// A longer gap between two frames (a busy or suspended program) moves by one frame's worth instead.
constexpr double longestFrameSeconds = 0.25;

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

QPointF direction(int key)
{
    switch (key) {
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Up: return {0, -1};
    case Qt::Key_Down: return {0, 1};
    default: return {};
    }
}

std::chrono::microseconds steadyNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return std::chrono::microseconds(timer.nsecsElapsed() / 1000);
}

} // namespace

ArrowNudgeHold::ArrowNudgeHold(NudgeSelected nudgeSelected, std::function<bool()> editableTextFocused,
                               std::function<void()> refocus, QObject *parent)
    : QObject(parent), _nudgeSelected(std::move(nudgeSelected)),
      _editableTextFocused(std::move(editableTextFocused)), _refocus(std::move(refocus)), _clock(&steadyNow)
{
    _arrowHoldDelayTimer.setSingleShot(true);
    _arrowHoldDelayTimer.setInterval(holdDelayMs);
    connect(&_arrowHoldDelayTimer, &QTimer::timeout, this, &ArrowNudgeHold::_startHold);
    _ticker.setTimerType(Qt::PreciseTimer);
    _ticker.setInterval(frameMs);
    connect(&_ticker, &QTimer::timeout, this, &ArrowNudgeHold::_tick);
}

bool ArrowNudgeHold::handleKey(const QKeyEvent &event)
{
    const bool press = event.type() == QEvent::KeyPress;
    if (!isArrowKey(event.key()) || event.isAutoRepeat() || (!press && event.type() != QEvent::KeyRelease))
        return false;
    if (_editableTextFocused()) {
        // The text field moves its cursor.
        stopHold();
        return false;
    }
    const int key = event.key();
    if (!press) {
        std::erase(_heldArrowKeys, key);
        if (_heldArrowKeys.empty())
            stopHold();
        return true;
    }
    const QPointF step = direction(key) * stepMm;
    if (_nudgeSelected(step.x(), step.y()) != std::optional<bool>(true))
        return false;
    const bool wasIdle = _heldArrowKeys.empty();
    if (std::find(_heldArrowKeys.begin(), _heldArrowKeys.end(), key) == _heldArrowKeys.end())
        _heldArrowKeys.push_back(key);
    QTimer::singleShot(0, this, [this] { _refocus(); });
    if (wasIdle)
        _arrowHoldDelayTimer.start();
    return true;
}

void ArrowNudgeHold::stopHold()
{
    _arrowHoldDelayTimer.stop();
    _ticker.stop();
    _arrowHoldLastTick.reset();
    _heldArrowKeys.clear();
}

void ArrowNudgeHold::_startHold()
{
    if (_heldArrowKeys.empty() || _editableTextFocused() || _ticker.isActive())
        return;
    _arrowHoldLastTick.reset();
    _ticker.start();
}

void ArrowNudgeHold::_tick()
{
    if (_editableTextFocused() || _heldArrowKeys.empty()) {
        stopHold();
        return;
    }
    const std::chrono::microseconds now = _clock();
    if (!_arrowHoldLastTick) {
        _arrowHoldLastTick = now;
        return;
    }
    double dt = std::chrono::duration<double>(now - *_arrowHoldLastTick).count();
    _arrowHoldLastTick = now;
    if (dt <= 0 || dt > longestFrameSeconds)
        dt = 1.0 / 60.0;
    QPointF sum;
    for (int key : _heldArrowKeys)
        sum += direction(key);
    if (sum.isNull()) {
        stopHold();
        return;
    }
    const QPointF move = sum * speedMmPerSecond * dt;
    if (!_nudgeSelected(move.x(), move.y()))
        stopHold();
}
