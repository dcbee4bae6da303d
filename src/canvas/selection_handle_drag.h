#pragma once

#include "canvas/rotate_handle_tracker.h"
#include "canvas/selection_handles_geometry.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What the handles of one element ask of the canvas.
struct SelectionHandleActions {
    std::function<void(const QString &)> remove;
    std::function<void(const QString &)> duplicate;
    std::function<void(const QString &)> expandStart;
    std::function<void(const QString &, QPointF)> expandUpdate; // movement since the previous one
    std::function<void(const QString &)> expandEnd;
    std::function<void(const QString &, double)> rotateUpdate; // degrees, clockwise
    std::function<void(const QString &)> rotateEnd;
};

// The topmost handle whose square holds the point (overlay coordinates); lock badges take no input.
std::optional<SelectionHandle> selectionHandleAt(const std::vector<SelectionHandle> &handles, QPointF point);

// One pointer gesture on a handle, in overlay coordinates: the delete and duplicate handles act on a tap
// (a release without movement), the resize handle reports every movement of a drag, and the rotate handle
// turns its element by the pointer's turn about the element's centre.
class SelectionHandleDrag {
public:
    explicit SelectionHandleDrag(SelectionHandleActions actions) : _actions(std::move(actions)) {}

    // Starts a gesture on the handle under the point; false when there is none.
    bool press(const std::vector<SelectionHandle> &handles, QPointF point, QPointF elementCentre);
    void move(QPointF point);
    void release();
    bool active() const { return _handle.has_value(); }

private:
    SelectionHandleActions _actions;
    std::optional<SelectionHandle> _handle;
    QPointF _centre;
    QPointF _last;
    bool _dragging = false;
    RotateHandleTracker _rotation;
};
