#pragma once

#include "canvas/element_id_set.h"
#include "model/label_json.h"

// Tells the program's selected-element style what is selected in `label` (which carries its editor fit): the
// first selected element's style, whether a lone element can move in the drawing order, and whether every
// selected id names a locked element. An empty selection, or one whose first element is gone, clears it.
// The canvas and the editor page both publish through here, so the toolbars read one rule.
void publishSelectionStyle(const Json &label, const ElementIdSet &ids);
