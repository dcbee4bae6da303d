#pragma once

#include "canvas/canvas_view_state.h"
#include "canvas/canvas_zoom_steps.h"

#include "platform/timer_scheduler.h"

#include <QObject>

#include <functional>
#include <optional>

class QKeyEvent;

// The five ways to zoom a canvas: Ctrl or Meta with minus or plus, Ctrl or Meta with the wheel, a
// touchpad pinch, the zoom buttons and the two resets. Stepped zooms are reported at once; a burst of
// wheel or pinch events is reported once, 420 ms after its last event that changed the zoom.
class CanvasZoomController : public QObject {
    Q_OBJECT
public:
    static constexpr int wheelStepResetMs = 500;
    static constexpr int zoomCommitMs = 420;

    // `primaryButtonDown` tells whether the primary button is held over the canvas area.
    CanvasZoomController(CanvasViewState &view, std::function<bool()> primaryButtonDown, QObject *parent = nullptr);

    // One step of 10 percentage points.
    void zoomByButton(bool zoomIn);
    // A key press or repeat; answers whether it was a zoom key with Ctrl or Meta.
    bool handleKeyboardZoomShortcut(const QKeyEvent &event);
    // A wheel event over the canvas area, dy > 0 scrolling down; it zooms only with Ctrl or Meta held.
    void handleWheelZoom(double dy, Qt::KeyboardModifiers modifiers);
    // A pinch event that multiplies the zoom by the factor, not snapped to whole percent.
    void handlePointerScaleZoom(double factor);
    void resetTo100();
    void resetToHandVDefault();

private:
    void commitBurst();

    CanvasViewState &_view;
    std::function<bool()> _primaryButtonDown;
    std::optional<LabelCanvasState> _zoomStartState;
    WheelZoomStepper _wheelZoomStep;
    SingleShotTimer _wheelStepResetTimer{this};
    SingleShotTimer _zoomCommitTimer{this};
};
