/*
 * Draws the laid-out handles, finds the one under a press, and turns pointer movement about a
 * centre into rotation steps. The overlay works out its handles and icon size once, in the
 * constructor, so a changed selection or zoom needs a new overlay. Painting walks the list
 * forwards and hit testing walks it backwards, so of two overlapping handles the one drawn on top
 * is tried first. The tracker stands apart from the overlay and keeps just the last angle between
 * calls.
 */
#include "canvas/selection_handles_overlay.h"

#include "platform/assets.h"
#include "platform/brand_palette.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb standInColour = brand::blue;
constexpr QRgb lockBadgeColour = brand::borderGrey;
constexpr qreal lockBadgeRadius = 12;

void paintIcon(QPainter &painter, const QString &asset, const QPointF &centre, double size)
{
    const QPixmap icon = assetPixmap(asset);
    // Without its picture the handle is still shown, as a filled circle of the icon's size.
    if (icon.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(standInColour));
        painter.drawEllipse(centre, size / 2, size / 2);
        return;
    }
    // The icon is fitted without distortion and centred: 100x50 at size 20 is drawn as 20x10.
    QSizeF fitted = icon.deviceIndependentSize();
    fitted.scale(size, size, Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), icon, icon.rect());
}

bool takesInput(SelectionHandleKind kind, const SelectionHandlesCallbacks &callbacks)
{
    // A drag needs both its update and its end callback; onExpandStart may be missing and the
    // resize handle still takes the press.
    switch (kind) {
    case SelectionHandleKind::remove: return bool(callbacks.onDelete);
    case SelectionHandleKind::duplicate: return bool(callbacks.onDuplicate);
    case SelectionHandleKind::resize: return callbacks.onExpandUpdate && callbacks.onExpandEnd;
    case SelectionHandleKind::rotate: return callbacks.onRotateUpdate && callbacks.onRotateEnd;
    case SelectionHandleKind::lockBadge: return false;
    }
    return false;
}

} // namespace

SelectionHandlesOverlay::SelectionHandlesOverlay(const ElementIdSet &selectedIds, const ElementIdSet &lockedIds,
                                                 const ElementViewportDataList &viewportData, double canvasScale)
    : _handles(selectionHandlesLayout(selectedIds, lockedIds, viewportData, canvasScale)), _viewportData(viewportData),
      _iconSize(handleIconSizeForHit(handleHitForCanvasScale(canvasScale)))
{
}

void SelectionHandlesOverlay::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const SelectionHandle &handle : _handles) {
        const QPointF centre = handle.square.center();
        if (handle.kind == SelectionHandleKind::lockBadge) {
            // An icon size of 20 gives a margin of 3 and a badge 26 wide.
            const double margin = std::max(_iconSize * 0.15, 2.0);
            const double side = _iconSize + 2 * margin;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(lockBadgeColour));
            painter.drawRoundedRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), lockBadgeRadius,
                                    lockBadgeRadius);
        }
        paintIcon(painter, handle.iconAsset, centre, _iconSize);
    }
    painter.restore();
}

std::optional<SelectionHandle> SelectionHandlesOverlay::handleAt(QPointF innerPoint,
                                                                 const SelectionHandlesCallbacks &callbacks) const
{
    for (auto handle = _handles.rbegin(); handle != _handles.rend(); ++handle) {
        // A handle that takes no input doesn't end the search, so a usable one lying beneath it
        // can still answer.
        if (handle->square.contains(innerPoint) && takesInput(handle->kind, callbacks))
            return *handle;
    }
    return std::nullopt;
}

std::optional<double> RotateHandleTracker::angleOf(QPointF pointer, QPointF centre)
{
    const QPointF d = pointer - centre;
    if (d.x() * d.x() + d.y() * d.y() < 4)
        return std::nullopt;
    return std::atan2(d.y(), d.x());
}

void RotateHandleTracker::start(QPointF pointer, QPointF centre)
{
    // A start too near the centre stores no angle, so the first move outside the circle only sets
    // the base and gives no step.
    _lastAngleRad = angleOf(pointer, centre);
}

std::optional<double> RotateHandleTracker::move(QPointF pointer, QPointF centre)
{
    const std::optional<double> angle = angleOf(pointer, centre);
    std::optional<double> degrees;
    if (angle && _lastAngleRad) {
        double delta = *angle - *_lastAngleRad;
        // Takes the short way round: from 179 to -179 degrees the raw difference is -358, and
        // adding 360 makes it a step of 2.
        if (delta > M_PI)
            delta -= 2 * M_PI;
        if (delta < -M_PI)
            delta += 2 * M_PI;
        degrees = qRadiansToDegrees(delta);
    }
    // Passing over the centre keeps the old angle, so the turn made meanwhile is part of the next
    // step.
    if (angle)
        _lastAngleRad = angle;
    return degrees;
}
