/*
 * Fits a label into the canvas and converts points between label box pixels, the inner frame and
 * the canvas area. A CanvasFit is worked out first; CanvasViewGeometry then combines it with the
 * pan, zoom, offsets and quarter turns. The way out scales and shifts a point into the inner
 * frame, then turns it about the area's centre; the way back offered here undoes only the turn.
 * The matrix and point forms of a mapping spell out the same formula separately, so a change to
 * one must be made in the other.
 */
#include "canvas/canvas_view_geometry.h"

#include "model/label_map.h"
#include "model/map_readers.h"

#include <algorithm>

namespace {

// The margin a fitted label keeps inside the canvas area.
constexpr double fitMargin = 100;

CanvasFit fitWithScales(double viewW, double viewH, double widthMm, double heightMm, double fitW, double fitH,
                        double viewFactor)
{
    CanvasFit fit;
    fit.viewportW = std::max(viewW - canvasRulerThickness, 1.0);
    fit.viewportH = std::max(viewH - canvasRulerThickness, 1.0);
    fit.fitW = fitW;
    fit.fitH = fitH;
    fit.viewFactor = viewFactor;
    const QSizeF display = LabelEditorFit{fitW, fitH}.canvasPixels({widthMm, heightMm});
    fit.labelDisplayW = display.width();
    fit.labelDisplayH = display.height();
    // Dividing by the view factor turns the free height into label box pixels. With a viewport 400
    // px high and a factor of 0.5, (400 - 100) / 0.5 = 600, so a box 600 px high gets no inset.
    fit.topInset = std::max(fit.labelDisplayH - (fit.viewportH - fitMargin) / viewFactor, 0.0);
    return fit;
}

bool holdsElements(const Json &label)
{
    const Json *elements = findMapValue(label, "elements");
    return elements && elements->is_array() && !elements->empty();
}

} // namespace

CanvasFit computeCanvasFit(double viewW, double viewH, double widthMm, double heightMm)
{
    const double viewportW = std::max(viewW - canvasRulerThickness, 1.0);
    const double viewportH = std::max(viewH - canvasRulerThickness, 1.0);
    const double widthPx = widthMm * canvasPixelsPerMillimetre;
    const double heightPx = heightMm * canvasPixelsPerMillimetre;
    // The tighter axis decides. A view of 820 × 620 leaves 800 × 600; a label of 1500 × 750 px
    // gives 700 / 1500 = 0.47 and 500 / 750 = 0.67, so the fit is 0.47.
    double fit =
        std::min(std::max(viewportW - fitMargin, 1.0) / widthPx, std::max(viewportH - fitMargin, 1.0) / heightPx);
    // Written as negations so that NaN also falls back to 1, as does the infinite ratio of a label
    // with zero width and height.
    if (!(fit < 1) || !(fit > 0))
        fit = 1;
    return fitWithScales(viewW, viewH, widthMm, heightMm, fit, fit, 1);
}

CanvasFit canvasFitForLabel(const Json &label, double viewW, double viewH)
{
    const double widthMm = labelWidthMm(label);
    const double heightMm = labelHeightMm(label);
    const CanvasFit windowFit = computeCanvasFit(viewW, viewH, widthMm, heightMm);
    // Elements already placed without a recorded fit were placed at fit 1: the missing fit reads as 1.
    if (labelNeedsEditorFit(label) && !holdsElements(label))
        return windowFit;
    const LabelEditorFit fit = labelNeedsEditorFit(label) ? LabelEditorFit() : labelEffectiveEditorFit(label);
    // The larger recorded fit is matched to the window's, so neither axis outgrows it when the two
    // differ. A window fit of 0.5 over a recorded 0.25 gives a factor of 2.
    return fitWithScales(viewW, viewH, widthMm, heightMm, fit.w, fit.h, windowFit.fitW / std::max(fit.w, fit.h));
}

QPointF rotateQuarterTurns(QPointF vector, int quarterTurns)
{
    // C++ keeps the sign of a remainder, so 4 is added before the second one: -1 becomes 3.
    // Callers rely on this to undo a turn by negating the count.
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return {-vector.y(), vector.x()};
    case 2: return {-vector.x(), -vector.y()};
    case 3: return {vector.y(), -vector.x()};
    default: return vector;
    }
}

// The pan is already in inner-frame pixels, while the offsets are converted at the window's fit: 2
// mm at a fit of 0.5 is 15 px at any zoom.
QPointF CanvasViewGeometry::translation() const
{
    return {view.panX + hOffsetMm * canvasPixelsPerMillimetre * fit.viewFitW(),
            view.panY + vOffsetMm * canvasPixelsPerMillimetre * fit.viewFitH()};
}

QTransform CanvasViewGeometry::boxToInner() const
{
    // The label box is centred in the canvas area (below half the top inset), then zoomed about the
    // area's centre and shifted by the pan and the offsets.
    const QPointF c = centre();
    const QPointF t = translation();
    const double s = scale();
    const QPointF boxOriginFromCentre(-fit.labelDisplayW / 2, -fit.labelDisplayH / 2 + fit.topInset / 2);
    // The scale also applies to the box origin, because the zoom is about the centre; the
    // translation is added unscaled.
    return QTransform(s, 0, 0, s, c.x() + t.x() + s * boxOriginFromCentre.x(),
                      c.y() + t.y() + s * boxOriginFromCentre.y());
}

QTransform CanvasViewGeometry::innerToArea() const
{
    if (quarterTurns == 0)
        return {};
    const QPointF c = centre();
    QTransform turn;
    // QTransform applies the latest call first: a point is moved so that the centre is the origin,
    // turned, and moved back.
    turn.translate(c.x(), c.y());
    turn.rotate(quarterTurns * 90.0);
    turn.translate(-c.x(), -c.y());
    return turn;
}

QPointF CanvasViewGeometry::boxToInner(QPointF box) const
{
    const QPointF c = centre();
    const QPointF t = translation();
    const double s = scale();
    return {c.x() + t.x() + s * (box.x() - fit.labelDisplayW / 2),
            c.y() + t.y() + s * (box.y() - fit.labelDisplayH / 2 + fit.topInset / 2)};
}

QPointF CanvasViewGeometry::innerToArea(QPointF inner) const
{
    const QPointF c = centre();
    return c + rotateQuarterTurns(inner - c, quarterTurns);
}

// Inverse of innerToArea: the same centre with the opposite turn.
QPointF CanvasViewGeometry::toInnerViewCoords(QPointF area) const
{
    if (quarterTurns == 0)
        return area;
    const QPointF c = centre();
    return c + rotateQuarterTurns(area - c, -quarterTurns);
}

// A movement has no position, so the centre plays no part. The result is still in zoomed pixels;
// divide by scale() for label box pixels.
QPointF CanvasViewGeometry::mapViewportDeltaToContent(QPointF delta) const
{
    return rotateQuarterTurns(delta, -quarterTurns);
}

QRectF CanvasViewGeometry::elementRect(const QRectF &box) const
{
    const QPointF topLeft = boxToInner(box.topLeft());
    return {topLeft, QSizeF(box.width() * scale(), box.height() * scale())};
}

// Uses the recorded fit, not the window's, since boxToInner applies the view factor later.
QPointF CanvasViewGeometry::labelMmToBox(double mx, double my) const
{
    return {mx * canvasPixelsPerMillimetre * fit.fitW, my * canvasPixelsPerMillimetre * fit.fitH};
}

LabelCanvasState zoomedView(const LabelCanvasState &view, double scale, double fitW, double fitH)
{
    const double next = std::clamp(scale, canvasMinZoom, canvasMaxZoom);
    // Taken from the clamped zoom, so the pan stops growing at the limit: from zoom 20 and pan
    // 100, asking for 40 gives zoom 30 and pan 150. The current scale must not be zero.
    const double factor = next / view.scale;
    LabelCanvasState zoomed;
    zoomed.panX = view.panX * factor;
    zoomed.panY = view.panY * factor;
    // The fits passed in must be the window's, as CanvasViewState does, and not zero.
    zoomed.panX_mm = zoomed.panX / (canvasPixelsPerMillimetre * fitW);
    zoomed.panY_mm = zoomed.panY / (canvasPixelsPerMillimetre * fitH);
    zoomed.scale = next;
    return zoomed;
}

LabelCanvasState pannedView(const LabelCanvasState &view, QPointF innerDelta, double fitW, double fitH)
{
    LabelCanvasState panned = view;
    panned.panX += innerDelta.x();
    panned.panY += innerDelta.y();
    // The millimetres follow from the pan itself, so that a pan back to where it started is the same view.
    panned.panX_mm = panned.panX / (canvasPixelsPerMillimetre * fitW);
    panned.panY_mm = panned.panY / (canvasPixelsPerMillimetre * fitH);
    return panned;
}
