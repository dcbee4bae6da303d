#pragma once

#include <QPointF>

#include <optional>

// Turns a drag of the rotate handle into degrees: the pointer's angle about the element's centre on screen,
// so the element turns exactly as far as the pointer turns around it at any zoom and view rotation.
// Within 2 px of the centre there is no angle; such a movement sends nothing and the next one is measured
// from the last angle taken outside. Each step is taken the short way round, so crossing the direction
// straight left of the centre never jumps by a full turn.
class RotateHandleTracker {
public:
    static constexpr double deadZoneRadius = 2;

    // Radians of atan2(dy, dx) from the centre to the pointer; none within the dead zone.
    static std::optional<double> pointerAngleRad(QPointF pointer, QPointF centre);

    void start(QPointF pointer, QPointF centre) { _lastAngleRad = pointerAngleRad(pointer, centre); }
    // The clockwise turn in degrees since the last angle taken, or none.
    std::optional<double> move(QPointF pointer, QPointF centre);
    void end() { _lastAngleRad.reset(); }

private:
    std::optional<double> _lastAngleRad;
};
