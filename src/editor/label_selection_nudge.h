#pragma once

#include "canvas/element_id_set.h"
#include "model/label_json.h"

// Moves every selected, unlocked element of the label by millimetres at the given canvas pixels per
// millimetre (15 × the label's editor fit). Elements without `id` are known by their index. False, with
// nothing changed, when no selected element exists. Raises LabelDataTypeError for keys of the wrong kind,
// leaving the label as it was.
bool nudgeSelectedElements(Json &label, const ElementIdSet &selectedIds, double dxMm, double dyMm, double pixelsPerMm);

// The label with the editor fit of the canvas's copy when it has none of its own yet: changes made by the
// page then keep element geometry and fit together.
Json withEditorFitOf(Json label, const Json &canvasLabel);
