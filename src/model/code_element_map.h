#pragma once

#include "model/label_json.h"

#include <QString>

// Symbology keys of "barcode" and "qrcode" elements as stored, with their defaults; each consumer
// decides what an unknown name draws. Content and caption style: text_element_map.h.
struct BarcodeSettings {
    QString barcodeType;
    QString textPosition;
};

struct QrCodeSettings {
    QString qrCodeType;
    QString errorCorrectionLevel;
    QString textPosition;
};

BarcodeSettings readBarcodeSettings(const Json &element);
QrCodeSettings readQrCodeSettings(const Json &element);
