#pragma once

#include "canvas/canvas_view_geometry.h"
#include "canvas/element_id_set.h"
#include "model/label_json.h"

#include <QPointF>

#include <optional>

// The arithmetic of moving the selection: a drag accumulates one offset in content pixels that the
// drawing follows, and the element maps change once, when the drag ends. Locked elements never move.
// Readers raise LabelDataTypeError for keys of the wrong kind.

// The rotation all selected elements share within 0.01°, locked ones included; 0 for an empty selection or
// when none is found, none when they disagree.
std::optional<double> uniformRotationForMultiDrag(const Json &label, const ElementIdSet &selection);
// The delta turned clockwise by the angle.
QPointF localDragDeltaToStack(QPointF delta, double degrees);
// True when every id names an element whose `locked` is true; false for an empty set.
bool allSelectedElementsLocked(const Json &label, const ElementIdSet &ids);

// One movement of a drag in content pixels. A movement of the canvas is in canvas-area pixels; one of a
// selection frame is already in the dragged element's own unrotated pixels and is turned by the common
// rotation, so that the selection follows the pointer on screen.
QPointF elementDragDeltaToContent(QPointF delta, bool fromViewport, const CanvasViewGeometry &geometry,
                                  std::optional<double> commonRotation);
// A canvas-area movement in the own axes of an element with this rotation, as its frame reports it.
QPointF areaDeltaToElementFrame(QPointF delta, double rotation, double scale);

// Adds the offset to `x` and `y` of every selected element that is not locked (elements without `id`
// are known by their index). Every value is read before any is written, so a wrong kind changes nothing.
void applyDragOffset(Json &label, const ElementIdSet &selection, QPointF offset);
