#pragma once

#include "elements/label_symbol_generator.h"
#include "model/label_json.h"

class QPainter;

// What a barcode or 2-D code element draws, beyond the keys that both read the same way.
struct LabelCodeContent {
    LabelSymbolOptions symbol;
    QString textPosition;
    QString data;
    QString caption;
};

// The drawing shared by barcode and 2-D code elements, in the element's own unrotated box at the origin:
// the symbol of the data in its area and, when the layout has a band for it, the one-line caption; both in
// opaque black at the element's opacity, on a transparent ground. A symbol the generator refuses leaves its
// area empty. Raises LabelDataTypeError for keys of the wrong JSON kind.
void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelCodeContent &content,
                           SymbolModuleGrid grid);
