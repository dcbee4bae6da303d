/*
 * Turns key, button, wheel and pinch input into zoom changes on a CanvasViewState. Steps and
 * resets copy the view, change it and report within one call. Wheel and pinch share one start view
 * and one commit timer, so a mixed burst ends in a single report.
 */
#include "canvas/canvas_zoom_controller.h"

#include <QKeyEvent>

namespace {

bool withCommand(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier);
}

} // namespace

CanvasZoomController::CanvasZoomController(CanvasViewState &view, std::function<bool()> primaryButtonDown,
                                           QObject *parent)
    : QObject(parent), _view(view), _primaryButtonDown(std::move(primaryButtonDown))
{
}

void CanvasZoomController::zoomByButton(bool zoomIn)
{
    const LabelCanvasState before = _view.view();
    _view.applyZoom(steppedZoomPercent(before.scale, zoomIn) / 100.0);
    _view.emitCommittedIfChanged(before, _view.view());
}

bool CanvasZoomController::handleKeyboardZoomShortcut(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || !withCommand(event.modifiers()))
        return false;
    switch (event.key()) {
    case Qt::Key_Minus: zoomByButton(false); return true;
    // Plus sits on the equals key of many layouts, so both key codes count; extra modifiers such
    // as Shift do not matter.
    case Qt::Key_Equal:
    case Qt::Key_Plus: zoomByButton(true); return true;
    default: return false;
    }
}

void CanvasZoomController::handleWheelZoom(double dy, Qt::KeyboardModifiers modifiers)
{
    if (!withCommand(modifiers) || _primaryButtonDown() || dy == 0)
        return;
    if (!_zoomStartState)
        _zoomStartState = _view.view();
    // Started before the notch is evaluated, so a notch that cannot change the zoom still prolongs
    // the burst and its growing step.
    _wheelStepResetTimer.start(wheelStepResetMs, [this] { _wheelZoomStep.reset(); });
    const std::optional<int> target = _wheelZoomStep.notch(_view.view().scale, dy);
    if (!target)
        return;
    _view.applyZoom(*target / 100.0);
    _zoomCommitTimer.start(zoomCommitMs, [this] { commitBurst(); });
}

void CanvasZoomController::handlePointerScaleZoom(double factor)
{
    if (_primaryButtonDown() || factor == 1)
        return;
    if (!_zoomStartState)
        _zoomStartState = _view.view();
    // applyZoom clamps the product, so a pinch cannot leave the zoom range.
    _view.applyZoom(_view.view().scale * factor);
    _zoomCommitTimer.start(zoomCommitMs, [this] { commitBurst(); });
}

void CanvasZoomController::commitBurst()
{
    const LabelCanvasState before = _zoomStartState.value_or(_view.view());
    // Cleared before reporting, so that the next burst records its own start view.
    _zoomStartState.reset();
    _view.emitCommittedIfChanged(before, _view.view());
}

void CanvasZoomController::resetTo100()
{
    const LabelCanvasState before = _view.view();
    // The pan is kept but scaled along: going from zoom 2 to 1 turns a pan of 80 into 40.
    _view.applyZoom(1);
    _view.emitCommittedIfChanged(before, _view.view());
}

void CanvasZoomController::resetToHandVDefault()
{
    const LabelCanvasState before = _view.view();
    // Unlike resetTo100, this replaces the pan as well as the zoom with the defaults.
    _view.setView(LabelCanvasState{});
    _view.emitCommittedIfChanged(before, _view.view());
}
