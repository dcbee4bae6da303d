#pragma once

#include "canvas/canvas_content_host.h"
#include "canvas/canvas_content_layers.h"
#include "canvas/canvas_element_interaction.h"
#include "canvas/canvas_label_document.h"
#include "canvas/canvas_pointer_gestures.h"
#include "canvas/canvas_view_state.h"
#include "canvas/canvas_zoom_controller.h"
#include "canvas/selection_handles_overlay.h"
#include "model/image_bcs_live_thumb.h"
#include "platform/observable.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// The collaborators the canvas area draws and routes input to; all outlive it.
struct CanvasAreaParts {
    CanvasLabelDocument &document;
    CanvasViewState &view;
    CanvasContentHost &content;
    CanvasElementInteraction &interaction;
    CanvasZoomController &zoom;
    const StateHolder<std::optional<ImageBcsLiveThumb>> &imageBcsLive;
};

// The part of the canvas right of and below the rulers. It draws, turned by the view's quarter turns and
// clipped to itself, the label box and its elements, the rubber band and the selection handles; it turns
// the pointer into presses on elements and handles, taps, long presses and drags, and the wheel and
// touchpad pinch into zooms. Its coordinates are the canvas-area coordinates of every mapping. In-place
// editors are children of it, placed with the canvas's element transforms.
class CanvasAreaWidget : public QWidget {
    Q_OBJECT
public:
    CanvasAreaWidget(CanvasAreaParts parts, QWidget *parent = nullptr);

    void setHandlesCallbacks(SelectionHandlesCallbacks callbacks) { _handlesCallbacks = std::move(callbacks); }
    const SelectionHandlesCallbacks &handlesCallbacks() const { return _handlesCallbacks; }
    bool primaryButtonDown() const { return _primaryButtonDown; }
    // The handles as they are drawn now; none while nothing is selected or only the element under inline edit.
    std::optional<SelectionHandlesOverlay> handlesOverlay() const;
    // Runs the step once the next frame has been drawn (at once when the area is not shown).
    void afterNextFrame(std::function<void()> step);
    // A picture arrived: what is drawn changed without a change of the label.
    void pictureSettled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A press on a handle that may become its tap or drag.
    struct HandlePress {
        SelectionHandle handle;
        QPointF downPosition;
        QPointF lastPosition;
        bool dragging = false;
        RotateHandleTracker rotation;
    };

    CanvasContentScene scene() const;
    void pressElementUnder(QMouseEvent *event);
    bool moveHandle(QPointF position);
    bool releaseHandle();
    void runFrameSteps();

    CanvasAreaParts _parts;
    CanvasPointerGestures _gestures;
    CanvasContentLayers _layers;
    SelectionHandlesCallbacks _handlesCallbacks;
    std::optional<HandlePress> _handlePress;
    bool _primaryButtonDown = false;
    quint32 _pictureEpoch = 0;
    // The label has been drawn whole once, nothing left to draw on worker threads: from then on an edit shows in
    // the frame that follows it.
    bool _firstLookDrawn = false;
    std::vector<std::function<void()>> _afterFrame;
};
