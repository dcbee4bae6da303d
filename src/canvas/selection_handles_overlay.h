#pragma once

#include "canvas/canvas_element_geometry.h"
#include "canvas/selection_handles_geometry.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// What the handles do. A handle whose callbacks are missing takes no pointer input, so a press on it
// reaches the canvas underneath.
struct SelectionHandlesCallbacks {
    std::function<void(const QString &id)> onDelete;
    std::function<void(const QString &id)> onDuplicate;
    std::function<void(const QString &id)> onExpandStart;
    // The pointer's movement since the previous update, in the inner frame (not scaled by the zoom).
    std::function<void(const QString &id, QPointF movement)> onExpandUpdate;
    std::function<void(const QString &id)> onExpandEnd;
    // Degrees, clockwise positive.
    std::function<void(const QString &id, double degrees)> onRotateUpdate;
    std::function<void(const QString &id)> onRotateEnd;
};

// The handles of the selected elements, drawn over the canvas in the inner frame: delete, rotate,
// duplicate and resize at the corners of each unlocked element, a lock badge on each locked one.
class SelectionHandlesOverlay {
public:
    SelectionHandlesOverlay(const ElementIdSet &selectedIds, const ElementIdSet &lockedIds,
                            const ElementViewportDataList &viewportData, double canvasScale);

    const std::vector<SelectionHandle> &handles() const { return _handles; }
    // Paints onto a painter set to inner-frame coordinates.
    void paint(QPainter &painter) const;
    // The topmost handle that takes a press at an inner-frame point.
    std::optional<SelectionHandle> handleAt(QPointF innerPoint, const SelectionHandlesCallbacks &callbacks) const;
    // The centre of an element, about which its rotate handle turns it.
    QPointF elementCentre(const QString &id) const { return selectionHandleElementCentre(_viewportData, id); }

private:
    std::vector<SelectionHandle> _handles;
    ElementViewportDataList _viewportData;
    double _iconSize;
};

// The rotate handle's measure: the pointer's angle about the element's centre on screen, turned into
// steps of degrees without a jump where the angle wraps. A pointer within 2 px of the centre has no
// angle; the next step is measured from the last angle taken outside that circle.
class RotateHandleTracker {
public:
    void start(QPointF pointer, QPointF centre);
    // The turn since the previous angle, in degrees, or none.
    std::optional<double> move(QPointF pointer, QPointF centre);

private:
    static std::optional<double> angleOf(QPointF pointer, QPointF centre);
    std::optional<double> _lastAngleRad;
};
