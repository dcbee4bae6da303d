/*
 * Keeps the last angle measured outside the dead zone and answers each movement with the signed
 * difference from it, in degrees.
 */
#include "canvas/rotate_handle_tracker.h"

#include <QtMath>

#include <cmath>

std::optional<double> RotateHandleTracker::pointerAngleRad(QPointF pointer, QPointF centre)
{
    const QPointF d = pointer - centre;
    if (d.x() * d.x() + d.y() * d.y() < deadZoneRadius * deadZoneRadius)
        return std::nullopt;
    return std::atan2(d.y(), d.x());
}

std::optional<double> RotateHandleTracker::move(QPointF pointer, QPointF centre)
{
    const std::optional<double> angle = pointerAngleRad(pointer, centre);
    std::optional<double> degrees;
    if (angle && _lastAngleRad) {
        // From 170 to -170 degrees the raw difference is -340; adding a full turn gives 20, the
        // short way.
        double delta = *angle - *_lastAngleRad;
        if (delta > M_PI)
            delta -= 2 * M_PI;
        else if (delta < -M_PI)
            delta += 2 * M_PI;
        degrees = qRadiansToDegrees(delta);
    }
    if (angle)
        _lastAngleRad = angle;
    return degrees;
}
