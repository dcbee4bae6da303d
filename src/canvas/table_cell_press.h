#pragma once

#include "canvas/element_id_set.h"
#include "model/label_json.h"

#include <QPointF>

// How a press on a table's cells changes the table's own cell selection and anchor. Readers raise
// LabelDataTypeError for keys of the wrong kind.

// Applies a cell press at a point in the table's own pixels: a plain press selects the region under it
// and makes it the anchor; Ctrl toggles the region; Shift selects the run from the anchor along its row or
// column. False, changing nothing, when the element is no table or has no positive size.
bool applyTableCellPress(Json &table, QPointF localPosition, bool ctrl, bool shift);

// Empties the cell selection and removes the cell anchor of every table whose id is in the set; answers
// whether anything changed.
bool clearTableCellInteractionForIds(Json &label, const ElementIdSet &ids);
