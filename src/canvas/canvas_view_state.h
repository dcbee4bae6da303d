#pragma once

#include "canvas/canvas_view_geometry.h"
#include "model/label_canvas_state.h"
#include "platform/observable.h"

#include <QObject>
#include <QPointF>

#include <functional>

// The live view of one canvas (pan and zoom) and the fit it is measured with. Every settled change made
// by the user is reported once, with the view before and after it, for the page's undo history.
class CanvasViewState : public QObject {
    Q_OBJECT
public:
    using CommitCallback = std::function<void(const LabelCanvasState &before, const LabelCanvasState &after)>;

    CanvasViewState(const LabelCanvasState &initial, CommitCallback onCommitted, QObject *parent = nullptr);

    const StateHolder<LabelCanvasState> &live() const { return _live; }
    const LabelCanvasState &view() const { return _live.value(); }
    // Takes a view over as it is (a restore from the page, a reset).
    void setView(const LabelCanvasState &view) { _live.set(view); }

    const CanvasFit &fit() const { return _fit; }
    void setFit(const CanvasFit &fit) { _fit = fit; }
    // The label's offsets and view rotation, read on every build of the canvas.
    void setLabelPlacement(double hOffsetMm, double vOffsetMm, int quarterTurns);
    // The mappings of the current view.
    CanvasViewGeometry geometry() const;

    // `_applyZoom`.
    void applyZoom(double scale);
    // Adds an inner-frame movement to the pan.
    void panBy(QPointF innerDelta);
    // `_emitCanvasCommittedIfChanged`.
    void emitCommittedIfChanged(const LabelCanvasState &before, const LabelCanvasState &after);

private:
    StateHolder<LabelCanvasState> _live;
    CanvasFit _fit;
    double _hOffsetMm = 0;
    double _vOffsetMm = 0;
    int _quarterTurns = 0;
    CommitCallback _onCommitted;
};
