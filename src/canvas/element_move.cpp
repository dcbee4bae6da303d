/*
 * Converts pointer movements into label coordinates and writes the resulting positions into the
 * label's JSON. The common rotation of a selection can be passed to elementDragDeltaToContent,
 * whose result is an offset that applyDragOffset can add to the selected elements.
 */
#include "canvas/element_move.h"

#include "canvas/canvas_element_geometry.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include <QtMath>

#include <cmath>
#include <vector>

namespace {

constexpr double rotationTolerance = 0.01;

} // namespace

std::optional<double> uniformRotationForMultiDrag(const Json &label, const ElementIdSet &selection)
{
    if (selection.isEmpty())
        return 0.0;
    const Json *elements = findMapValue(label, "elements");
    if (!elements || !elements->is_array())
        return 0.0;
    // The first selected element found in the label sets the reference and the others are compared
    // with it. No value means mixed rotations, while a selection that matches nothing yields 0.
    std::optional<double> reference;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const Json &element = (*elements)[i];
        if (!element.is_object() || !selection.contains(labelElementId(element, qsizetype(i))))
            continue;
        const double rotation = labelElementRotation(element);
        if (!reference)
            reference = rotation;
        else if (std::abs(*reference - rotation) > rotationTolerance)
            return std::nullopt;
    }
    return reference.value_or(0.0);
}

// With y pointing down, a positive angle turns clockwise: (10, 0) at 90 degrees becomes (0, 10).
QPointF localDragDeltaToStack(QPointF delta, double degrees)
{
    const double theta = qDegreesToRadians(degrees);
    return {delta.x() * std::cos(theta) - delta.y() * std::sin(theta),
            delta.x() * std::sin(theta) + delta.y() * std::cos(theta)};
}

bool allSelectedElementsLocked(const Json &label, const ElementIdSet &ids)
{
    // Without this check an empty selection would pass the loop and count as locked.
    if (ids.isEmpty())
        return false;
    for (const QString &id : ids) {
        if (!labelElementIsLocked(labelElementInLabel(label, id)))
            return false;
    }
    return true;
}

QPointF elementDragDeltaToContent(QPointF delta, bool fromViewport, const CanvasViewGeometry &geometry,
                                  std::optional<double> commonRotation)
{
    // At scale 2 and one quarter turn, a movement of (10, 0) becomes (0, -10), then (0, -5).
    if (fromViewport)
        return geometry.mapViewportDeltaToContent(delta) / geometry.scale();
    // This branch does not divide by the scale, so the delta must already be in label box pixels.
    QPointF content = geometry.quarterTurns != 0 ? geometry.mapViewportDeltaToContent(delta) : delta;
    if (commonRotation && *commonRotation != 0)
        content = localDragDeltaToStack(content, *commonRotation);
    return content;
}

QPointF areaDeltaToElementFrame(QPointF delta, double rotation, double scale)
{
    return localDragDeltaToStack(delta, -rotation) / scale;
}

void applyDragOffset(Json &label, const ElementIdSet &selection, QPointF offset)
{
    // The contains check keeps the non-const operator[] from adding an "elements" member to a
    // label without one.
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (!elements || !elements->is_array())
        return;
    struct Move {
        Json *element;
        double x;
        double y;
    };
    // New positions are gathered before any is written; the pointers stay valid because the array
    // is not resized in between.
    std::vector<Move> moves;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        Json &element = (*elements)[i];
        // Locked elements are skipped one by one, so a mixed selection still moves its unlocked
        // ones.
        if (!element.is_object() || !selection.contains(labelElementId(element, qsizetype(i)))
            || labelElementIsLocked(&element))
            continue;
        moves.push_back({&element, readNumber(element, "x", 0) + offset.x(), readNumber(element, "y", 0) + offset.y()});
    }
    for (const Move &move : moves) {
        writeNumber(*move.element, "x", move.x);
        writeNumber(*move.element, "y", move.y);
    }
}
