#pragma once

#include <QPointF>
#include <Qt>

#include <optional>

// Recognises a double click from raw presses, beside the canvas's own tap and drag handling: a second
// primary press within the interval and distance (window pixels, whatever the zoom) of the recorded one.
// A triple click fires once, on its second press; its third press starts a new record.
class LabelPointerDoubleClickDetector {
public:
    static constexpr int defaultMaxIntervalMs = 450;
    static constexpr double defaultMaxDistance = 28;

    explicit LabelPointerDoubleClickDetector(int maxIntervalMs = defaultMaxIntervalMs,
                                             double maxDistance = defaultMaxDistance)
        : _maxIntervalMs(maxIntervalMs), _maxDistance(maxDistance)
    {
    }

    // One press at its own time in whole milliseconds (the event's, however late it is handled); answers whether
    // it completes a double click.
    // Presses without the primary button neither fire nor disturb the record.
    bool press(Qt::MouseButtons buttons, QPointF windowPosition, qint64 nowMs);

private:
    int _maxIntervalMs;
    double _maxDistance;
    std::optional<qint64> _lastDownMs;
    std::optional<QPointF> _lastDownPosition;
};
