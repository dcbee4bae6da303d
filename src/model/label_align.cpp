/*
 * Computes where elements go when they are aligned to the label or spread evenly among themselves.
 * Aligning reads the label's canvas size and the element's box and rotation, then works with the
 * box that encloses the rotated element. Spreading collects the chosen elements, sorts them by
 * centre along one axis and interpolates between the two outermost. Nothing here writes to the
 * elements; the results are new top-left positions.
 */
#include "model/label_align.h"

#include "model/element_map.h"
#include "model/label_map.h"
#include "model/map_readers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct DistributedEntry {
    QString id;
    QRectF box;
    // The box's centre on the axis being distributed; the sort and the spacing both use it.
    double centre = 0;
};

QHash<QString, QPointF> distribute(const Json &elements, const QSet<QString> &ids, bool horizontal)
{
    QHash<QString, QPointF> positions;
    if (!elements.is_array() || ids.size() < 3)
        return positions;
    std::vector<DistributedEntry> entries;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Json &element = elements[i];
        if (!element.is_object())
            continue;
        // The element's index in the whole list goes into the id lookup, so skipped entries must
        // still count in i.
        QString id = labelElementId(element, qsizetype(i));
        if (!ids.contains(id))
            continue;
        const QRectF box = labelElementBox(element);
        entries.push_back({std::move(id), box, horizontal ? box.center().x() : box.center().y()});
    }
    // Ids may name elements the list does not hold, so the matches are counted again. This also
    // keeps steps at 2 or more for the division below.
    if (entries.size() < 3)
        return positions;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DistributedEntry &a, const DistributedEntry &b) { return a.centre < b.centre; });
    const double first = entries.front().centre;
    const double last = entries.back().centre;
    const double steps = static_cast<double>(entries.size() - 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DistributedEntry &entry = entries[i];
        // The outermost two keep their centres: 10, 20 and 70 become 10, 40 and 70.
        const double centre = first + (last - first) * static_cast<double>(i) / steps;
        // Positions are top-left corners, so half the size comes off the centre; the other
        // coordinate stays as it was.
        positions.insert(entry.id, horizontal ? QPointF(centre - entry.box.width() / 2, entry.box.y())
                                              : QPointF(entry.box.x(), centre - entry.box.height() / 2));
    }
    return positions;
}

} // namespace

// A 100 × 20 box turned by 90 degrees gives half extents of 10 and 50.
QSizeF labelElementAabbHalfExtents(double width, double height, double rotationDegrees)
{
    const double angle = rotationDegrees * std::numbers::pi / 180;
    const double c = std::abs(std::cos(angle));
    const double s = std::abs(std::sin(angle));
    return {(width * c + height * s) * 0.5, (width * s + height * c) * 0.5};
}

QPointF alignLabelElementToCanvasBounds(LabelWidgetEditType command, double labelHeight, double labelWidth,
                                        double elementHeight, double rotation, double elementWidth, double x, double y)
{
    const QSizeF half = labelElementAabbHalfExtents(elementWidth, elementHeight, rotation);
    switch (command) {
    // The enclosing box's half width is where the centre must lie; subtracting half the unrotated
    // width gives x. For a 100 × 20 element at 90 degrees that is 10 - 50 = -40, and the visible
    // box then starts at 0.
    case LabelWidgetEditType::algin_left: return {half.width() - elementWidth / 2, y};
    case LabelWidgetEditType::algin_right: return {labelWidth - half.width() - elementWidth / 2, y};
    case LabelWidgetEditType::algin_top: return {x, half.height() - elementHeight / 2};
    case LabelWidgetEditType::algin_bottom: return {x, labelHeight - half.height() - elementHeight / 2};
    // Rotation leaves the centre in place, so centring needs no enclosing box.
    case LabelWidgetEditType::algin_center_horizontal: return {labelWidth / 2 - elementWidth / 2, y};
    case LabelWidgetEditType::algin_center_vertical: return {x, labelHeight / 2 - elementHeight / 2};
    default: return {x, y};
    }
}

QPointF alignLabelElementInLabel(LabelWidgetEditType command, const Json &label, const Json &element)
{
    const QSizeF labelSize = labelCanvasSizePx(label);
    const QRectF box = labelElementBox(element);
    return alignLabelElementToCanvasBounds(command, labelSize.height(), labelSize.width(), box.height(),
                                           labelElementRotation(element), box.width(), box.x(), box.y());
}

QHash<QString, QPointF> distributeLabelElementsToSelectionBoundsHorizontal(const Json &elements,
                                                                           const QSet<QString> &ids)
{
    return distribute(elements, ids, true);
}

QHash<QString, QPointF> distributeLabelElementsToSelectionBoundsVertical(const Json &elements, const QSet<QString> &ids)
{
    return distribute(elements, ids, false);
}
