#pragma once

#include "elements/label_symbol_generator.h"
#include "model/label_json.h"

class QPainter;

// The drawing shared by barcode and 2-D code elements, in the element's own unrotated box at the origin:
// the symbol of `data` in its area and, when the layout has a band for it, the one-line caption `caption`;
// both in opaque black at the element's opacity, on a transparent ground. A symbol the generator refuses
// leaves its area empty. Raises LabelDataTypeError for keys of the wrong JSON kind.
void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelSymbolOptions &options,
                           const QString &data, const QString &caption, double defaultHeight);
