#pragma once

#include <optional>

// The stepped zoom paths (keys, buttons, wheel) count in whole percent within 10..3000.
inline constexpr int minZoomPercent = 10;
inline constexpr int maxZoomPercent = 3000;

// The zoom as the controls show it: scale × 100 rounded to the nearest whole number, halves upward.
int zoomPercent(double scale);
// One button or key step of 10 percentage points from the current zoom, clamped.
int steppedZoomPercent(double scale, bool zoomIn);

// The growing steps of a burst of wheel notches: 5, 10, 15 ... up to 80 percentage points per notch,
// back to 5 once the burst pauses (the caller's timer calls reset).
class WheelZoomStepper {
public:
    static constexpr int firstStep = 5;
    static constexpr int largestStep = 80;

    // The zoom percentage one notch leads to (scrolling down, dy > 0, zooms out), or none when the zoom
    // cannot change. Every notch grows the next step, whether or not the zoom changed.
    std::optional<int> notch(double scale, double dy);
    void reset() { _step = firstStep; }
    int nextStep() const { return _step; }

private:
    int _step = firstStep;
};
