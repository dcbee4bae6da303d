#pragma once

#include "model/label_json.h"
#include "model/qt_text_engine.h"

// The size and position fields of the editor's toolbar, in the element's canvas pixels.
enum class LabelToolbarMmField { width, height, x, y };

// How far from the label's origin a command may place an element, in canvas pixels either way.
inline constexpr double labelPositionLimit = 100000;
double clampLabelPosition(double px);

// The field's current value: "width" 80 and "height" 24 when missing, "x" and "y" 0.
double labelToolbarFieldValue(const Json &element, LabelToolbarMmField field);

// Writes a new value of the field. Sides stay within 8..9999 px (a barcode's height within 8..3333) and the
// element keeps its kind of box: a barcode stays three times as wide as high, an image or 2-D code becomes a
// square of the edited side, other kinds change the edited side alone; the content scales with the box before
// it is written. A barcode height cut to its limit is written as the whole numbers 3333 and 9999. Positions are
// kept within labelPositionLimit.
void writeLabelToolbarFieldValue(Json &element, LabelToolbarMmField field, double value,
                                 const TextEngine &engine = qtTextEngine());
