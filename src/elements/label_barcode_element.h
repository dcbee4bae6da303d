#pragma once

#include "elements/label_symbol_generator.h"
#include "model/label_json.h"

class QPainter;

// Draws a "barcode" element map in its own unrotated box; the symbol data and the caption are both the
// content normalised for the symbology (digits only for EAN, UPC and ITF), the check digit being the
// generator's.
class LabelBarcodeElement {
public:
    static void paint(QPainter &painter, const Json &element,
                      SymbolModuleGrid grid = SymbolModuleGrid::AreaFraction);

private:
    // By the exact name; unknown names are Code 128.
    static LabelSymbology _getBarcode(const QString &barcodeType);
};
