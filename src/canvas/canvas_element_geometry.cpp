/*
 * Works out where the label's shown elements lie in the inner frame and answers pointer,
 * rubber-band and drag questions from that. canvasElementEntries builds a list, and the hit test,
 * bounds, band and table lookups walk it in element order. Rectangles are kept unrotated with a
 * separate angle, so a test that heeds the rotation turns either the point back or the corners
 * forward. Entries point into the label's JSON, so they must be rebuilt after the element list
 * changes.
 */
#include "canvas/canvas_element_geometry.h"

#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Json *elementList(const Json &label)
{
    const Json *elements = findMapValue(label, "elements");
    if (elements && !elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    return elements;
}

// d turned back by the angle: the point in the rectangle's own axes, relative to its centre.
QPointF turnedBack(QPointF d, double angleDegrees)
{
    // Applies the inverse rotation with y pointing down: d = (0, 10) at 90 degrees gives (10, 0).
    const double theta = qDegreesToRadians(angleDegrees);
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    return {d.x() * cosT + d.y() * sinT, -d.x() * sinT + d.y() * cosT};
}

} // namespace

std::vector<CanvasElementEntry> canvasElementEntries(const Json &label, const CanvasViewGeometry &geometry)
{
    std::vector<CanvasElementEntry> entries;
    const Json *elements = elementList(label);
    if (!elements)
        return entries;
    entries.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const Json &element = (*elements)[i];
        if (!element.is_object() || !labelElementIsShown(element))
            continue;
        // The index counts skipped entries too, because it is the position in the label's own list
        // and is also handed to labelElementId for the fallback id.
        const auto index = qsizetype(i);
        entries.push_back({index, labelElementId(element, index), &element,
                           geometry.elementRect(labelElementBox(element)),
                           geometry.screenAngle(labelElementRotation(element))});
    }
    return entries;
}

bool pointInRotatedRect(QPointF point, const QRectF &rect, double angleDegrees)
{
    // Once the point is in the rectangle's own axes, the test compares it with half the width and
    // height, which is false for NaN.
    const QPointF local = turnedBack(point - rect.center(), angleDegrees);
    return std::abs(local.x()) <= rect.width() / 2 && std::abs(local.y()) <= rect.height() / 2;
}

QRectF axisAlignedBoundsForRotatedRect(const QRectF &rect, double angleDegrees)
{
    const double theta = qDegreesToRadians(angleDegrees);
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    const QPointF c = rect.center();
    const double hw = rect.width() / 2;
    const double hh = rect.height() / 2;
    double left = c.x(), right = c.x(), top = c.y(), bottom = c.y();
    bool first = true;
    // Turns the four corner offsets about the centre and keeps their extremes: a 40 × 20 rectangle
    // at 90 degrees gives bounds 20 wide and 40 high.
    for (const QPointF corner : {QPointF(-hw, -hh), QPointF(hw, -hh), QPointF(hw, hh), QPointF(-hw, hh)}) {
        const QPointF turned(c.x() + corner.x() * cosT - corner.y() * sinT,
                             c.y() + corner.x() * sinT + corner.y() * cosT);
        left = first ? turned.x() : std::min(left, turned.x());
        right = first ? turned.x() : std::max(right, turned.x());
        top = first ? turned.y() : std::min(top, turned.y());
        bottom = first ? turned.y() : std::max(bottom, turned.y());
        first = false;
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF rectFromTwoPoints(QPointF a, QPointF b)
{
    // The points may come in any order: (30, 5) and (10, 25) give left 10, top 5, right 30, bottom
    // 25.
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRectF withSelectionMargin(const QRectF &rect, double scale)
{
    // The margin is in content pixels, so at scale 0.5 each side moves out by 10 and a width of
    // 100 becomes 120.
    const double margin = selectionFrameMargin * scale;
    return rect.adjusted(-margin, -margin, margin, margin);
}

std::optional<QString> hitTestElementAt(const std::vector<CanvasElementEntry> &entries, QPointF innerPoint,
                                        const ElementIdSet &selection, double scale)
{
    std::optional<QString> candidate;
    for (const CanvasElementEntry &entry : entries) {
        const QRectF rect = selection.contains(entry.id) ? withSelectionMargin(entry.rect, scale) : entry.rect;
        // There is no early exit: entries run from bottom to top, so the last match is the topmost
        // element.
        if (pointInRotatedRect(innerPoint, rect, entry.screenAngle))
            candidate = entry.id;
    }
    return candidate;
}

std::optional<QRectF> selectionBoundingRect(const std::vector<CanvasElementEntry> &entries, const ElementIdSet &ids,
                                            double scale)
{
    std::optional<QRectF> bounds;
    for (const CanvasElementEntry &entry : entries) {
        if (!ids.contains(entry.id))
            continue;
        // The margin is added before the turn so that it rotates with the element.
        const QRectF turned =
            axisAlignedBoundsForRotatedRect(withSelectionMargin(entry.rect, scale), entry.screenAngle);
        bounds = bounds ? QRectF(
                     QPointF(std::min(bounds->left(), turned.left()), std::min(bounds->top(), turned.top())),
                     QPointF(std::max(bounds->right(), turned.right()), std::max(bounds->bottom(), turned.bottom())))
                        : turned;
    }
    return bounds;
}

bool halfOpenContains(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

ElementIdSet elementsInRect(const std::vector<CanvasElementEntry> &entries, const QRectF &band)
{
    ElementIdSet taken;
    for (const CanvasElementEntry &entry : entries) {
        const QRectF &r = entry.rect;
        // Strict comparisons leave out an element whose edge only touches the band: one ending at
        // x = 50 is not taken by a band starting at 50.
        if (band.right() > r.left() && r.right() > band.left() && band.bottom() > r.top() && r.bottom() > band.top())
            taken.insert(entry.id);
    }
    return taken;
}

std::optional<QPointF> tableLocalPointer(const std::vector<CanvasElementEntry> &entries, const QString &id,
                                         QPointF innerPoint)
{
    for (const CanvasElementEntry &entry : entries) {
        if (entry.id != id || labelElementKind(*entry.element) != ElementKind::Table)
            continue;
        const double width = readNumber(*entry.element, "width", 0);
        const double height = readNumber(*entry.element, "height", 0);
        const QRectF &r = entry.rect;
        // Written as a negation so that NaN sizes are rejected too; the divisions below need
        // positive ones.
        if (!(width > 0 && height > 0 && r.width() > 0 && r.height() > 0))
            return std::nullopt;
        if (!pointInRotatedRect(innerPoint, r, entry.screenAngle))
            return std::nullopt;
        const QPointF upright = r.center() + turnedBack(innerPoint - r.center(), entry.screenAngle);
        // The position becomes a fraction of the shown rectangle and then of the stored size: 100
        // px into a 400 px wide rectangle of a 200 px wide table is 0.25, so x is 50. The clamp
        // absorbs rounding at the edges.
        const double fx = std::clamp((upright.x() - r.left()) / r.width(), 0.0, 1.0);
        const double fy = std::clamp((upright.y() - r.top()) / r.height(), 0.0, 1.0);
        return QPointF(fx * width, fy * height);
    }
    return std::nullopt;
}

ElementViewportDataList selectedElementViewportData(const std::vector<CanvasElementEntry> &entries,
                                                    const ElementIdSet &ids, QPointF dragOffset, double scale)
{
    ElementViewportDataList data;
    for (const CanvasElementEntry &entry : entries) {
        if (!ids.contains(entry.id))
            continue;
        const bool locked = labelElementIsLocked(entry.element);
        // Inner-frame rectangles need the offset scaled: (5, 0) at scale 2 moves the rectangle by
        // 10.
        data.append({entry.id,
                     {locked ? entry.rect : entry.rect.translated(dragOffset * scale), entry.screenAngle,
                      readBool(*entry.element, "scaleMode"), labelElementType(*entry.element)}});
    }
    return data;
}

// Reads the label rather than the canvas entries, so locked elements of later columns are found
// too.
ElementIdSet lockedIdsAmong(const Json &label, const ElementIdSet &ids)
{
    ElementIdSet locked;
    const Json *elements = elementList(label);
    if (!elements || ids.isEmpty())
        return locked;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const Json &element = (*elements)[i];
        if (!element.is_object())
            continue;
        const QString id = labelElementId(element, qsizetype(i));
        if (ids.contains(id) && labelElementIsLocked(&element))
            locked.insert(id);
    }
    return locked;
}
