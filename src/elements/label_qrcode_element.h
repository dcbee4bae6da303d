#pragma once

#include "elements/label_symbol_generator.h"
#include "model/label_json.h"

class QPainter;

// Draws a "qrcode" element map (QR Code, PDF417, Data Matrix or Aztec) in its own unrotated box; the content
// is both the symbol data and the caption, exactly as stored.
class LabelQrCodeElement {
public:
    static void paint(QPainter &painter, const Json &element,
                      SymbolModuleGrid grid = SymbolModuleGrid::AreaFraction);

private:
    // By the lower-cased name; unknown names are QR Code.
    static LabelSymbolOptions _getBarcode(const QString &qrCodeType, QrErrorCorrection level);
    // By the upper-cased letter; unknown letters are medium.
    static QrErrorCorrection _barcodeQrCorrectionLevel(const QString &text);
};
