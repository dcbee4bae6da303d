#pragma once

#include "platform/timer_scheduler.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

// The arrow keys of the main window: every accepted press nudges the selected label's selection by
// 0.5 mm; while keys stay held past 350 ms the selection moves on at 15 mm per second, once per frame. Time
// and frames come from the program's timers.
class ArrowNudgeHold : public QObject {
    Q_OBJECT
public:
    // Nudges the selection of the selected label tab by millimetres: none when no label tab is
    // selected, else whether something moved.
    using NudgeSelected = std::function<std::optional<bool>(double dxMm, double dyMm)>;

    static constexpr double stepMm = 0.5;
    static constexpr double speedMmPerSecond = 15.0;
    static constexpr int holdDelayMs = 350;

    // `focusKeepsArrows`: the focused control takes the arrows for itself (a text its caret, a dropdown its list),
    // so they neither nudge nor move the focus; `refocus` gives the keys back to the canvas after a nudge.
    ArrowNudgeHold(NudgeSelected nudgeSelected, std::function<bool()> focusKeepsArrows, std::function<void()> refocus,
                   QObject *parent = nullptr);

    // Press and release of the four arrow keys; true when the event was handled.
    bool handleKey(const QKeyEvent &event);
    void stopHold();

    bool isMoving() const { return _moving; }

private:
    void _startHold();
    void _tick();
    void _moveFor(qint64 nowMs);

    NudgeSelected _nudgeSelected;
    std::function<bool()> _focusKeepsArrows;
    std::function<void()> _refocus;
    std::vector<int> _heldArrowKeys; // in press order
    SingleShotTimer _arrowHoldDelayTimer{this};
    SingleShotTimer _ticker{this};
    bool _moving = false;
    std::optional<qint64> _arrowHoldLastTickMs;
};
