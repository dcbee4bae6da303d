#pragma once

#include "model/label_canvas_state.h"
#include "model/label_json.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

// Coordinates of the canvas, from the inside out:
// - label box pixels: element geometry, the label's top-left corner at the origin, 15 × fit px per mm;
// - the inner frame: the canvas area before the view's quarter turns, where the pan, the zoom, hit
//   rectangles, the rubber band and the handles live;
// - canvas area: the part of the canvas view right of and below the rulers, origin at its top-left corner.

inline constexpr double canvasRulerThickness = 20;

// How the label sits in the canvas area at zoom 1. `fitW` and `fitH` are the recorded fit that element
// geometry is measured in; `viewFactor` scales that box to the fit of this window, so that at zoom 1 every
// label shows whole whatever fit it was recorded with.
struct CanvasFit {
    double viewportW = 1;
    double viewportH = 1;
    double fitW = 1;
    double fitH = 1;
    double labelDisplayW = 1; // label box pixels at the recorded fit
    double labelDisplayH = 1;
    // A blank band above the label box (in label box pixels), positive only when the canvas area is less
    // than 101 px high.
    double topInset = 0;
    // The window's fit divided by the recorded fit.
    double viewFactor = 1;

    // The fit of the window: canvas-area pixels per millimetre / 15 at zoom 1.
    double viewFitW() const { return fitW * viewFactor; }
    double viewFitH() const { return fitH * viewFactor; }

    bool operator==(const CanvasFit &) const = default;
};

// The fit of a label of widthMm × heightMm into a canvas view of viewW × viewH px (rulers included): the
// label keeps 100 px of margin inside the canvas area and is shrunk to fit, never enlarged.
CanvasFit computeCanvasFit(double viewW, double viewH, double widthMm, double heightMm);

// The fit the canvas uses for a label. Element geometry is stored in pixels of the fit the label was first
// laid out with, so a label that carries `_editorFitScale` (above 0.01) keeps its recorded fit whatever the
// window size, and so does a label that holds elements without one (its fit reads as 1); only a label
// without a fit and without elements gets the computed fit. The view factor fits the box to the window.
CanvasFit canvasFitForLabel(const Json &label, double viewW, double viewH);

// Everything the mappings between label box pixels, the inner frame and the canvas area depend on.
struct CanvasViewGeometry {
    CanvasFit fit;
    double hOffsetMm = 0;
    double vOffsetMm = 0;
    int quarterTurns = 0; // 0..3, clockwise
    LabelCanvasState view;

    QPointF centre() const { return {fit.viewportW / 2, fit.viewportH / 2}; }
    // Label box pixels to inner-frame pixels: the zoom times the view factor.
    double scale() const { return view.scale * fit.viewFactor; }
    // Pan plus label offsets: the shift of the label in the inner frame, not multiplied by the zoom.
    QPointF translation() const;

    QTransform boxToInner() const;
    QTransform innerToArea() const;
    QTransform boxToArea() const { return boxToInner() * innerToArea(); }

    QPointF boxToInner(QPointF box) const;
    QPointF innerToArea(QPointF inner) const;
    // `_toInnerViewCoords`: a canvas-area point in the inner frame.
    QPointF toInnerViewCoords(QPointF area) const;
    // `_mapViewportDeltaToContent`: a canvas-area movement in the inner frame.
    QPointF mapViewportDeltaToContent(QPointF delta) const;
    // The inner-frame rectangle of an element box given in label box pixels, before its rotation.
    QRectF elementRect(const QRectF &box) const;
    // The angle by which an element of this rotation is turned in the inner frame, in degrees.
    double screenAngle(double rotation) const { return rotation - quarterTurns * 90.0; }
    // Label millimetres from the top-left corner to label box pixels.
    QPointF labelMmToBox(double mx, double my) const;
};

// Turns a vector clockwise on screen by a whole number of quarter turns, exactly.
QPointF rotateQuarterTurns(QPointF vector, int quarterTurns);

// `_applyZoom`: the zoom clamped to 0.1..30, the pan scaled with it and its millimetres recomputed.
LabelCanvasState zoomedView(const LabelCanvasState &view, double scale, double fitW, double fitH);
// The view panned by an inner-frame movement.
LabelCanvasState pannedView(const LabelCanvasState &view, QPointF innerDelta, double fitW, double fitH);
// Any of the five numbers differs (a value that is not a number counts as different).
inline bool canvasViewsDiffer(const LabelCanvasState &a, const LabelCanvasState &b)
{
    return !(a == b);
}
