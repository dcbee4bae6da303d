/*
 * Turns a code element's settings into symbol options and passes them, with the content, to the
 * painter shared by code elements. The type name picks the symbology and the letter picks the
 * error correction. Missing content is passed on as an empty string.
 */
#include "elements/label_qrcode_element.h"

#include "elements/label_code_element.h"
#include "model/code_element_map.h"
#include "model/code_symbology.h"
#include "model/text_element_map.h"

void LabelQrCodeElement::paint(QPainter &painter, const Json &element, SymbolModuleGrid grid)
{
    const QrCodeSettings settings = readQrCodeSettings(element);
    const QString content = labelElementContent(element).value_or(QString());
    paintLabelCodeElement(painter, element,
                          {_getBarcode(settings.qrCodeType, _barcodeQrCorrectionLevel(settings.errorCorrectionLevel)),
                           settings.textPosition, content, content},
                          grid);
}

LabelSymbolOptions LabelQrCodeElement::_getBarcode(const QString &qrCodeType, QrErrorCorrection level)
{
    const SymbologyTraits *row = findQrCodeSymbology(qrCodeType);
    // A row for QR Code itself falls through to the return below, because only that one carries
    // the correction level; the other symbologies are returned without it.
    if (row && row->symbology != LabelSymbology::QrCode)
        return {row->symbology};
    return {LabelSymbology::QrCode, level};
}

QrErrorCorrection LabelQrCodeElement::_barcodeQrCorrectionLevel(const QString &text)
{
    const QString letter = text.toUpper();
    if (letter == QLatin1String("L"))
        return QrErrorCorrection::Low;
    if (letter == QLatin1String("Q"))
        return QrErrorCorrection::Quartile;
    if (letter == QLatin1String("H"))
        return QrErrorCorrection::High;
    return QrErrorCorrection::Medium;
}
