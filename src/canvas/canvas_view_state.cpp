/*
 * Keeps the live view and replaces it as a whole on each change. Zooming and panning report
 * nothing themselves: the caller copies the view first, makes the change, then hands both views to
 * emitCommittedIfChanged. The fit must be set beforehand, because the pan's millimetres are
 * computed from it.
 */
#include "canvas/canvas_view_state.h"

CanvasViewState::CanvasViewState(const LabelCanvasState &initial, CommitCallback onCommitted, QObject *parent)
    : QObject(parent), _live(initial), _onCommitted(std::move(onCommitted))
{
}

void CanvasViewState::applyZoom(double scale)
{
    _live.set(zoomedView(view(), scale, _fit.viewFitW(), _fit.viewFitH()));
}

void CanvasViewState::panBy(QPointF innerDelta)
{
    _live.set(pannedView(view(), innerDelta, _fit.viewFitW(), _fit.viewFitH()));
}

void CanvasViewState::emitCommittedIfChanged(const LabelCanvasState &before, const LabelCanvasState &after)
{
    if (canvasViewsDiffer(before, after) && _onCommitted)
        _onCommitted(before, after);
}

void CanvasViewState::setLabelPlacement(double hOffsetMm, double vOffsetMm, int quarterTurns)
{
    _hOffsetMm = hOffsetMm;
    _vOffsetMm = vOffsetMm;
    _quarterTurns = quarterTurns;
}

// Returns a copy, which does not follow later changes of the view.
CanvasViewGeometry CanvasViewState::geometry() const
{
    return {_fit, _hOffsetMm, _vOffsetMm, _quarterTurns, view()};
}
