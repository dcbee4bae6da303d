#pragma once

#include "model/label_json.h"
#include "model/qt_text_engine.h"

// Scales an element's content with its box when the toolbar changes its width or height: widthRatio and
// heightRatio are new / old size (1 for an unchanged axis). The content scales by their geometric mean: the
// typography of text-like elements and tables, a table's border, a code's caption, a shape's outline and corner
// radius; time and serial-number boxes are then measured again. Ratios of 0 or less, or both 1, change nothing.
void scaleElementContentWhenToolbarWOrHResized(Json &element, double widthRatio, double heightRatio,
                                               const TextEngine &engine = qtTextEngine());
