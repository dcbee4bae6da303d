/*
 * Turns arrow key events into nudges: one step per accepted press, then steady motion while keys
 * stay held. handleKey() records the key in _heldArrowKeys and starts the delay timer,
 * _startHold() starts the frame ticker, and each _tick() rearms itself before _moveFor() turns the
 * elapsed time into a distance. stopHold() is the common way back to idle, so the timers, the
 * moving flag, the last frame time and the held keys are reset together.
 */
#include "app/arrow_nudge_hold.h"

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

} // namespace

ArrowNudgeHold::ArrowNudgeHold(NudgeSelected nudgeSelected, std::function<bool()> focusKeepsArrows,
                               std::function<void()> refocus, QObject *parent)
    : QObject(parent), _nudgeSelected(std::move(nudgeSelected)), _focusKeepsArrows(std::move(focusKeepsArrows)),
      _refocus(std::move(refocus))
{
}

bool ArrowNudgeHold::handleKey(const QKeyEvent &event)
{
    const bool press = event.type() == QEvent::KeyPress;
    if (!isArrowKey(event.key()) || event.isAutoRepeat() || (!press && event.type() != QEvent::KeyRelease))
        return false;
    if (_focusKeepsArrows()) {
        // The text field moves its cursor, the dropdown opens or moves its list.
        stopHold();
        return false;
    }
    const int key = event.key();
    if (!press) {
        // Erasing a key whose press was refused does nothing, so its release is harmless and still
        // counts as handled.
        std::erase(_heldArrowKeys, key);
        if (_heldArrowKeys.empty())
            stopHold();
        return true;
    }
    const QPointF step = direction(key) * stepMm;
    if (_nudgeSelected(step.x(), step.y()) != std::optional<bool>(true))
        return false;
    // Read before the key is added: only the first held key starts the delay, and a second one
    // neither restarts nor prolongs it.
    const bool wasIdle = _heldArrowKeys.empty();
    if (std::find(_heldArrowKeys.begin(), _heldArrowKeys.end(), key) == _heldArrowKeys.end())
        _heldArrowKeys.push_back(key);
    programTimers().schedule(0, this, [this] { _refocus(); });
    if (wasIdle)
        _arrowHoldDelayTimer.start(holdDelayMs, [this] { _startHold(); });
    return true;
}

void ArrowNudgeHold::stopHold()
{
    _arrowHoldDelayTimer.stop();
    _ticker.stop();
    _moving = false;
    _arrowHoldLastTickMs.reset();
    _heldArrowKeys.clear();
}

void ArrowNudgeHold::_startHold()
{
    if (_heldArrowKeys.empty() || _focusKeepsArrows() || _moving)
        return;
    _arrowHoldLastTickMs.reset();
    _moving = true;
    _ticker.start(frameMs, [this] { _tick(); });
}

void ArrowNudgeHold::_tick()
{
    if (_focusKeepsArrows() || _heldArrowKeys.empty()) {
        stopHold();
        return;
    }
    // The next frame is asked for first: a stop during the move cancels it.
    _ticker.start(frameMs, [this] { _tick(); });
    _moveFor(programTimers().nowMs());
}

void ArrowNudgeHold::_moveFor(qint64 nowMs)
{
    // The first frame only records the time, because there is no earlier frame to measure from.
    if (!_arrowHoldLastTickMs) {
        _arrowHoldLastTickMs = nowMs;
        return;
    }
    double dt = double(nowMs - *_arrowHoldLastTickMs) / 1000;
    _arrowHoldLastTickMs = nowMs;
    // A gap of 0.3 s would jump 4.5 mm; it moves 0.25 mm instead.
    if (dt <= 0 || dt > longestFrameSeconds)
        dt = 1.0 / 60.0;
    QPointF sum;
    for (int key : _heldArrowKeys)
        sum += direction(key);
    // Opposite keys cancel out, as Left and Right give (0, 0). The hold then ends and forgets its
    // keys, so motion needs a new press.
    if (sum.isNull()) {
        stopHold();
        return;
    }
    const QPointF move = sum * speedMmPerSecond * dt;
    // Tests only for an empty answer: a nudge that moved nothing (false) keeps the hold running,
    // while no selected label ends it.
    if (!_nudgeSelected(move.x(), move.y()))
        stopHold();
}
