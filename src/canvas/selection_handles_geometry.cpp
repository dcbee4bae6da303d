/*
 * Turns the selected elements' viewport data into a flat list of square touch areas with icons,
 * set at the corners of each element's turned box. One square side is taken from the zoom for the
 * whole list; each corner is the box centre plus half the width and height, turned by the
 * element's rotation. Nothing is cached, so a list is out of date once the selection, locks,
 * viewport data or zoom change.
 */
#include "canvas/selection_handles_geometry.h"

#include "model/element_kinds.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

const ElementViewportData *findData(const ElementViewportDataList &viewportData, const QString &id)
{
    // The result points into the caller's list, so it may be used only while that list lives
    // unchanged.
    for (const auto &[dataId, data] : viewportData) {
        if (dataId == id)
            return &data;
    }
    return nullptr;
}

} // namespace

double handleHitForCanvasScale(double scale)
{
    // A scale of 1 gives 34; below about 0.82 the 28 limit holds, above about 2.12 the 72 limit.
    return std::clamp(scale * 34, 28.0, 72.0);
}

double handleIconSizeForHit(double touchSize)
{
    return std::clamp(touchSize * 0.62, 14.0, 48.0);
}

QPointF rotatedCorner(double cx, double cy, double dx, double dy, double degrees)
{
    const double theta = qDegreesToRadians(degrees);
    // With y growing downwards a positive angle turns clockwise: (10, 0) at 90 degrees becomes (0,
    // 10), below the centre.
    return {cx + dx * std::cos(theta) - dy * std::sin(theta), cy + dx * std::sin(theta) + dy * std::cos(theta)};
}

std::vector<SelectionHandle> selectionHandlesLayout(const ElementIdSet &selectedIds, const ElementIdSet &lockedIds,
                                                    const ElementViewportDataList &viewportData, double scale)
{
    std::vector<SelectionHandle> handles;
    const double touch = handleHitForCanvasScale(scale);
    for (const QString &id : selectedIds) {
        const ElementViewportData *data = findData(viewportData, id);
        if (!data)
            continue;
        const QPointF c = data->rect.center();
        const double hw = data->rect.width() / 2;
        const double hh = data->rect.height() / 2;
        // Only the centre of the square turns with the element; the square itself stays upright.
        const auto square = [&](double dx, double dy) {
            const QPointF corner = rotatedCorner(c.x(), c.y(), dx, dy, data->rotation);
            return QRectF(corner.x() - touch / 2, corner.y() - touch / 2, touch, touch);
        };
        if (lockedIds.contains(id)) {
            handles.push_back(
                {id, SelectionHandleKind::lockBadge, square(hw, hh), QStringLiteral("icon/label_com_lock.png")});
            continue;
        }
        // This picks the icon alone: the handle's kind is resize either way.
        const bool stretches = elementTypeTraits(data->type).textLike && !data->scaleMode;
        handles.push_back({id, SelectionHandleKind::remove, square(-hw, -hh), QStringLiteral("icon/label_del.png")});
        handles.push_back({id, SelectionHandleKind::rotate, square(hw, -hh), QStringLiteral("icon/label_roate.png")});
        handles.push_back(
            {id, SelectionHandleKind::duplicate, square(-hw, hh), QStringLiteral("icon/label_copying.png")});
        handles.push_back({id, SelectionHandleKind::resize, square(hw, hh),
                           stretches ? QStringLiteral("icon/stretch.png") : QStringLiteral("icon/label_expand.png")});
    }
    return handles;
}

QPointF selectionHandleElementCentre(const ElementViewportDataList &viewportData, const QString &id)
{
    const ElementViewportData *data = findData(viewportData, id);
    // An unknown id gives (0, 0), which a caller can't tell from an element centred there.
    return data ? data->rect.center() : QPointF();
}
