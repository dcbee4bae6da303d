/*
 * Maps label millimetres to pixels along one ruler and works out the ticks and the marked band to
 * draw there. The mapping is linear, so the constructor samples it at 0 and 1 mm to get an origin
 * and a slope, from which values can be read back out of positions. The layout uses that inverse
 * to find the values at the ruler's two ends, then places ticks between them with the forward
 * mapping and drops those that fall outside.
 */
#include "canvas/ruler_scale.h"

#include "model/element_map.h"
#include "model/label_map.h"
#include "model/map_readers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double smallestSlope = 1e-9;
constexpr double majorIntervalsMm[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
constexpr double shortestMajorPx = 60;
// Keeps a degenerate scale (a fit near 0) from asking for millions of ticks.
constexpr double mostMajorIntervals = 10000;

// Exact cosine and sine of a whole number of quarter turns.
std::pair<int, int> quarterTurnCosSin(int quarterTurns)
{
    // The remainder keeps the sign of its left operand, so -1 gives -1; adding 4 and reducing
    // again turns it into 3, the same direction.
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return {0, 1};
    case 2: return {-1, 0};
    case 3: return {0, -1};
    default: return {1, 0};
    }
}

} // namespace

RulerExtent rulerExtentInCanvasMm(const Json &label, const ElementIdSet &selection, double fitW, double fitH,
                                  double labelWidthMm, double labelHeightMm)
{
    // A selected id without an element in the label falls through to the whole label.
    if (selection.size() == 1) {
        if (const Json *element = labelElementInLabel(label, selection.first())) {
            const double perMmW = canvasPixelsPerMillimetre * fitW;
            const double perMmH = canvasPixelsPerMillimetre * fitH;
            return {readNumber(*element, "x", 0) / perMmW, readNumber(*element, "y", 0) / perMmH,
                    readNumber(*element, "width", 0) / perMmW, readNumber(*element, "height", 0) / perMmH};
        }
    }
    return {0, 0, labelWidthMm, labelHeightMm};
}

double computeMainInterval(double pixelsPerMm)
{
    // At 4 px per mm, 10 mm is only 40 px long, so 20 mm with its 80 px is chosen.
    for (const double interval : majorIntervalsMm) {
        if (interval * pixelsPerMm >= shortestMajorPx)
            return interval;
    }
    return majorIntervalsMm[std::size(majorIntervalsMm) - 1];
}

RulerScale::RulerScale(const RulerInputs &inputs, RulerOrientation orientation) : _in(inputs), _orientation(orientation)
{
    _origin = positionOf(0);
    _slope = positionOf(1) - _origin;
    // Keeps valueAt from dividing by zero.
    if (std::abs(_slope) < smallestSlope)
        _slope = smallestSlope;
}

double RulerScale::length() const
{
    return _orientation == RulerOrientation::horizontal ? _in.areaW : _in.areaH;
}

std::pair<double, double> RulerScale::topLeftMmToArea(double mx, double my) const
{
    const double a = mx - _in.labelWidthMm / 2;
    const double b = my - _in.labelHeightMm / 2;
    const double s = _in.view.scale;
    // Pan and offsets stay outside the zoom factor but are added before the turn, so they rotate
    // with the view; zoom scales the distance from the label's centre and half the top inset.
    const double d = _in.view.panX + _in.hOffsetMm * canvasPixelsPerMillimetre * _in.fitW
                     + a * canvasPixelsPerMillimetre * _in.fitW * s;
    const double l = _in.view.panY + _in.vOffsetMm * canvasPixelsPerMillimetre * _in.fitH
                     + b * canvasPixelsPerMillimetre * _in.fitH * s + _in.topInset * s / 2;
    const auto [cosT, sinT] = quarterTurnCosSin(_in.quarterTurns);
    return {_in.areaW / 2 + d * cosT - l * sinT, _in.areaH / 2 + d * sinT + l * cosT};
}

double RulerScale::alongRuler(std::pair<double, double> areaPoint) const
{
    return _orientation == RulerOrientation::horizontal ? areaPoint.first : areaPoint.second;
}

double RulerScale::positionOf(double t) const
{
    const RulerExtent &e = _in.extent;
    // An odd number of quarter turns lays the label's height along the horizontal ruler and its
    // width along the vertical one.
    const bool alongWidth = (_orientation == RulerOrientation::horizontal) == (_in.quarterTurns % 2 == 0);
    return alongRuler(alongWidth ? topLeftMmToArea(e.x0 + t, e.y0) : topLeftMmToArea(e.x0, e.y0 + t));
}

RulerLayout RulerScale::layout() const
{
    RulerLayout layout;
    const double length = this->length();
    const auto inside = [length](double position) { return position >= 0 && position <= length; };

    const RulerExtent &e = _in.extent;
    double lowest = 0, highest = 0;
    bool first = true;
    // The view's turn decides which corner comes first along the ruler, so all four are compared.
    for (const auto &[mx, my] : {std::pair{e.x0, e.y0}, std::pair{e.x0 + e.w, e.y0}, std::pair{e.x0 + e.w, e.y0 + e.h},
                                 std::pair{e.x0, e.y0 + e.h}}) {
        const double position = alongRuler(topLeftMmToArea(mx, my));
        lowest = first ? position : std::min(lowest, position);
        highest = first ? position : std::max(highest, position);
        first = false;
    }
    // An extent wholly off the ruler has both ends clamped to the same edge and gets no band.
    lowest = std::clamp(lowest, 0.0, length);
    highest = std::clamp(highest, 0.0, length);
    if (lowest < highest)
        layout.band = std::pair{lowest, highest};

    const double interval = computeMainInterval(std::abs(_slope));
    const double atStart = valueAt(0);
    const double atEnd = valueAt(length);
    // Values fall along the ruler when the slope is negative, hence the min and max. Ends at -3
    // and 47 with interval 20 widen to -20 and 60: four intervals, five major ticks.
    const double firstValue = std::floor(std::min(atStart, atEnd) / interval) * interval;
    const double lastValue = std::ceil(std::max(atStart, atEnd) / interval) * interval;
    const double intervals = (lastValue - firstValue) / interval;
    // Written as a negation so that NaN is refused too; the band is still returned.
    if (!(intervals <= mostMajorIntervals))
        return layout;
    const int count = static_cast<int>(std::llround(intervals));
    for (int i = 0; i <= count + 1; ++i) {
        const double k = firstValue + i * interval;
        // Tenths 0 and 10 are left out because major ticks stand there.
        for (int minor = 1; minor < 10; ++minor) {
            const double position = positionOf(k + minor * interval / 10);
            if (inside(position))
                layout.minorTicks.push_back(position);
        }
    }
    for (int i = 0; i <= count; ++i) {
        const double t = firstValue + i * interval;
        const double position = positionOf(t);
        if (inside(position))
            layout.majorTicks.push_back({position, t});
    }
    return layout;
}
