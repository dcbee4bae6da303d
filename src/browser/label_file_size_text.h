#pragma once

#include "model/label_json.h"

#include <QString>

// The size caption of a label file: width and height in whole millimetres (rounded to the nearest), as
// "40x30mm"; 40 × 30 when the map names none. The empty text for no map, and for a map whose size keys
// cannot be read.
QString labelFileSizeText(const Json *labelData);
