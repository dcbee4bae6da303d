#pragma once

#include "model/label_json.h"

#include <QSet>
#include <QString>

// Canvas pixels per millimetre of a label: 15 × its editor fit (`_editorFitScale`), where a missing
// fit, or one of 0.01 or less, counts as 1.
double labelCanvasPixelsPerMm(const Json &label);

// Moves every selected, unlocked element of the label by millimetres, in the label's own canvas
// pixels, so that a step of 0.5 mm is 0.5 mm on paper whatever the editor fit. False when nothing was
// selected. Raises LabelDataTypeError for elements whose keys hold the wrong kinds.
bool nudgeSelectedElements(Json &label, const QSet<QString> &selectedIds, double dxMm, double dyMm);
