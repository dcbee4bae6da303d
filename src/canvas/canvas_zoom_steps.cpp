/*
 * Computes zoom targets in whole percent from the current scale, so a step also rounds off a
 * fractional pinch zoom: 1.234 counts as 123 and steps to 133.
 */
#include "canvas/canvas_zoom_steps.h"

#include <algorithm>
#include <cmath>

int zoomPercent(double scale)
{
    return static_cast<int>(std::floor(scale * 100 + 0.5));
}

int steppedZoomPercent(double scale, bool zoomIn)
{
    const int current = std::clamp(zoomPercent(scale), minZoomPercent, maxZoomPercent);
    return std::clamp(current + (zoomIn ? 10 : -10), minZoomPercent, maxZoomPercent);
}

std::optional<int> WheelZoomStepper::notch(double scale, double dy)
{
    const int step = _step;
    // The grown step serves the next notch: scrolling down twice from 100 % gives 95, then 85.
    _step = std::min(step + firstStep, largestStep);
    const int current = zoomPercent(scale);
    const int target = std::clamp(dy > 0 ? current - step : current + step, minZoomPercent, maxZoomPercent);
    if (target == current)
        return std::nullopt;
    return target;
}
