/*
 * Reads the symbology settings of code elements from their maps. A missing symbology takes the
 * first name of its kind in the symbology table, and a missing caption position is "below". Stored
 * names are passed on without being looked up.
 */
#include "model/code_element_map.h"

#include "model/code_symbology.h"
#include "model/map_readers.h"

BarcodeSettings readBarcodeSettings(const Json &element)
{
    return {readText(element, "barcodeType", defaultSymbologyName(ElementKind::Barcode)),
            readText(element, "textPosition", QStringLiteral("below"))};
}

QrCodeSettings readQrCodeSettings(const Json &element)
{
    return {readText(element, "qrCodeType", defaultSymbologyName(ElementKind::QrCode)),
            readText(element, "errorCorrectionLevel", QStringLiteral("M")),
            readText(element, "textPosition", QStringLiteral("below"))};
}
