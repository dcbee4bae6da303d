/*
 * Turns a press, its movements and its release into the callbacks of the handle that was pressed.
 * The press fixes the handle and the element's centre for the whole gesture; without a held
 * handle, movements and the release do nothing. Whether the pointer moved separates a tap, which
 * removes or duplicates, from a drag, which ends a resize or a turn.
 */
#include "canvas/selection_handle_drag.h"

#include <algorithm>

std::optional<SelectionHandle> selectionHandleAt(const std::vector<SelectionHandle> &handles, QPointF point)
{
    // Searched from the back, so the later of two overlapping handles wins.
    const auto hit = std::find_if(handles.rbegin(), handles.rend(), [&](const SelectionHandle &handle) {
        return handle.kind != SelectionHandleKind::lockBadge && handle.square.contains(point);
    });
    if (hit == handles.rend())
        return std::nullopt;
    return *hit;
}

bool SelectionHandleDrag::press(const std::vector<SelectionHandle> &handles, QPointF point, QPointF elementCentre)
{
    _handle = selectionHandleAt(handles, point);
    if (!_handle)
        return false;
    _centre = elementCentre;
    _last = point;
    _dragging = false;
    if (_handle->kind == SelectionHandleKind::rotate)
        _rotation.start(point, _centre);
    return true;
}

void SelectionHandleDrag::move(QPointF point)
{
    if (!_handle || point == _last)
        return;
    const QString &id = _handle->id;
    const QPointF delta = point - _last;
    _last = point;
    if (_handle->kind == SelectionHandleKind::resize) {
        // Starting is put off until the first movement, so a mere tap on the resize handle sends
        // neither start nor end.
        if (!_dragging && _actions.expandStart)
            _actions.expandStart(id);
        _dragging = true;
        if (_actions.expandUpdate)
            _actions.expandUpdate(id, delta);
    } else if (_handle->kind == SelectionHandleKind::rotate) {
        // A movement inside the dead zone yields no degrees but still counts as a drag, so
        // rotateEnd can come without a rotateUpdate.
        _dragging = true;
        if (const std::optional<double> degrees = _rotation.move(point, _centre); degrees && _actions.rotateUpdate)
            _actions.rotateUpdate(id, *degrees);
    } else {
        _dragging = true; // a moved press is no tap
    }
}

void SelectionHandleDrag::release()
{
    if (!_handle)
        return;
    // Copied and cleared first, so the gesture is already inactive while an action runs and the id
    // stays valid.
    const SelectionHandle handle = *_handle;
    _handle.reset();
    const auto call = [&](const std::function<void(const QString &)> &action) {
        if (action)
            action(handle.id);
    };
    switch (handle.kind) {
    case SelectionHandleKind::remove:
        if (!_dragging)
            call(_actions.remove);
        break;
    case SelectionHandleKind::duplicate:
        if (!_dragging)
            call(_actions.duplicate);
        break;
    case SelectionHandleKind::resize:
        if (_dragging)
            call(_actions.expandEnd);
        break;
    case SelectionHandleKind::rotate:
        _rotation.end();
        if (_dragging)
            call(_actions.rotateEnd);
        break;
    case SelectionHandleKind::lockBadge:
        break;
    }
    _dragging = false;
}
