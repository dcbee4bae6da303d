#include "model/code_element_map.h"

#include "model/map_readers.h"

BarcodeSettings readBarcodeSettings(const Json &element)
{
    return {readText(element, "barcodeType", QStringLiteral("code128")),
            readText(element, "textPosition", QStringLiteral("below"))};
}

QrCodeSettings readQrCodeSettings(const Json &element)
{
    return {readText(element, "qrCodeType", QStringLiteral("qr_code")),
            readText(element, "errorCorrectionLevel", QStringLiteral("M")),
            readText(element, "textPosition", QStringLiteral("below"))};
}
