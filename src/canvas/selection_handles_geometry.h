#pragma once

#include "canvas/canvas_element_geometry.h"
#include "canvas/element_id_set.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

// Where the handles of the selected elements lie in the inner frame: a square centred on each corner of
// the element's turned box, sized by the zoom within fixed limits.

// Touch square side: clamp(zoom × 34, 28, 72).
double handleHitForCanvasScale(double scale);
// Icon side inside it: clamp(touch × 0.62, 14, 48).
double handleIconSizeForHit(double touchSize);
// (cx, cy) + (dx, dy) turned clockwise by the angle.
QPointF rotatedCorner(double cx, double cy, double dx, double dy, double degrees);

enum class SelectionHandleKind {
    remove,    // top left: tap deletes the element
    rotate,    // top right: drag turns it
    duplicate, // bottom left: tap duplicates it
    resize,    // bottom right: drag resizes it
    lockBadge, // bottom right of a locked element; takes no pointer input
};

struct SelectionHandle {
    QString id;
    SelectionHandleKind kind;
    QRectF square;
    QString iconAsset; // relative to the assets folder
};

// The handles in stacking order, later on top: for each selected id in selection order, four handles of
// an unlocked element or the lock badge of a locked one. Ids without viewport data get none.
std::vector<SelectionHandle> selectionHandlesLayout(const ElementIdSet &selectedIds, const ElementIdSet &lockedIds,
                                                    const ElementViewportDataList &viewportData, double scale);

// The element's centre in the inner frame, about which its rotate handle measures angles.
QPointF selectionHandleElementCentre(const ElementViewportDataList &viewportData, const QString &id);
