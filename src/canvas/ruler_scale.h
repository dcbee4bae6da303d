#pragma once

#include "canvas/element_id_set.h"
#include "model/label_canvas_state.h"
#include "model/label_json.h"

#include <optional>
#include <utility>
#include <vector>

// The millimetre scale of the canvas rulers: label millimetres at the current fit, zoom, pan, offsets and
// view rotation, counted from the top-left corner of the ruler extent.

// The stretch of the label the rulers count from and mark, in label millimetres.
struct RulerExtent {
    double x0 = 0;
    double y0 = 0;
    double w = 0;
    double h = 0;

    bool operator==(const RulerExtent &) const = default;
};

// The single selected element's unrotated box when exactly one element with that `id` is selected,
// otherwise the whole label.
RulerExtent rulerExtentInCanvasMm(const Json &label, const ElementIdSet &selection, double fitW, double fitH,
                                  double labelWidthMm, double labelHeightMm);

// Everything a ruler's picture depends on; a ruler repaints only when these differ.
struct RulerInputs {
    LabelCanvasState view;
    double areaW = 1;
    double areaH = 1;
    double labelWidthMm = 40;
    double labelHeightMm = 30;
    RulerExtent extent;
    double hOffsetMm = 0;
    double vOffsetMm = 0;
    double fitW = 1;
    double fitH = 1;
    int quarterTurns = 0;
    double topInset = 0;

    bool operator==(const RulerInputs &) const = default;
};

enum class RulerOrientation { horizontal, vertical };

struct RulerTick {
    double position; // px along the ruler
    double value;    // mm from the extent origin
};

// What one ruler shows along its length L.
struct RulerLayout {
    std::optional<std::pair<double, double>> band; // the extent's stretch, clamped to 0..L
    std::vector<double> minorTicks;
    std::vector<RulerTick> majorTicks;
};

// The first of 10, 20, 50 ... 5000 mm that is at least 60 px long on screen; 5000 when none is.
double computeMainInterval(double pixelsPerMm);

class RulerScale {
public:
    RulerScale(const RulerInputs &inputs, RulerOrientation orientation);

    double length() const;
    // Position along the ruler of the value t (mm from the extent origin).
    double positionOf(double t) const;
    // Pixels per millimetre with its sign, never smaller in magnitude than 1e-9.
    double slope() const { return _slope; }
    double valueAt(double position) const { return (position - _origin) / _slope; }

    RulerLayout layout() const;

private:
    // Canvas-area position of label millimetres from the label's top-left corner.
    std::pair<double, double> topLeftMmToArea(double mx, double my) const;
    double alongRuler(std::pair<double, double> areaPoint) const;

    RulerInputs _in;
    RulerOrientation _orientation;
    double _origin = 0;
    double _slope = 1;
};
