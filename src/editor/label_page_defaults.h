#pragma once

#include "model/label_json.h"

// The label an editor page shows and builds on while its tab holds no label map, or an empty one: a 40 × 30 mm
// gap label of one column on white, without elements.
const Json &labelPageDefaultData();
