#pragma once

#include "model/label_json.h"

#include <QSet>
#include <QString>

// Moves every selected, unlocked element of the label by millimetres on paper: 15 × the label's editor
// fit canvas pixels per millimetre, so that a step of 0.5 mm is 0.5 mm whatever the fit. False when
// none of the ids names an element. Raises LabelDataTypeError for keys of the wrong kind.
bool nudgeSelectedElements(Json &label, const QSet<QString> &selectedIds, double dxMm, double dyMm);
