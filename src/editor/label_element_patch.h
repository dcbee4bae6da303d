#pragma once

#include "canvas/element_id_set.h"
#include "model/label_json.h"

#include <functional>

// Copy-on-write change of a label's elements: each element whose id is among `ids` and that is not locked is
// copied, changed by `change` and put in its place; elements are known as the canvas knows them (their "id", or
// their index for one without). Answers whether any element was changed. An item of "elements" that is not a
// map, or a change that raises LabelDataTypeError or LabelJsonError, leaves the label as it was and raises.
bool patchUnlockedElements(Json &label, const ElementIdSet &ids, const std::function<void(Json &element)> &change);

// The "elements" list of a label (none gives an empty one); raises LabelDataTypeError when it is not a list.
const Json &labelElementList(const Json &label);
