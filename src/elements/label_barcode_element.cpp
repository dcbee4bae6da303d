/*
 * Turns a barcode element's map into the symbology, text position, data and caption that
 * paintLabelCodeElement draws.
 */
#include "elements/label_barcode_element.h"

#include "elements/label_code_element.h"
#include "model/code_element_layout.h"
#include "model/code_element_map.h"
#include "model/code_symbology.h"
#include "model/text_element_map.h"

void LabelBarcodeElement::paint(QPainter &painter, const Json &element, SymbolModuleGrid grid)
{
    const BarcodeSettings settings = readBarcodeSettings(element);
    // Absent content becomes an empty string and takes the same path to the painter as any other.
    const QString content = labelElementContent(element).value_or(QString());
    paintLabelCodeElement(painter, element,
                          {{_getBarcode(settings.barcodeType)},
                           settings.textPosition,
                           normalizeBarcodeElementData(content, settings.barcodeType),
                           barcodeCaptionText(content, settings.barcodeType)},
                          grid);
}

LabelSymbology LabelBarcodeElement::_getBarcode(const QString &barcodeType)
{
    // The lookup gives a null pointer for a name it does not find, hence the test before the row
    // is read.
    const SymbologyTraits *row = findBarcodeSymbology(barcodeType);
    return row ? row->symbology : LabelSymbology::Code128;
}
