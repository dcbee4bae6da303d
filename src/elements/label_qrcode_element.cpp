#include "elements/label_qrcode_element.h"

#include "elements/label_code_element.h"
#include "model/map_readers.h"

void LabelQrCodeElement::paint(QPainter &painter, const Json &element)
{
    const QString content = readText(element, "content", QStringLiteral("123456"));
    const LabelSymbolOptions options =
        _getBarcode(readText(element, "qrCodeType", QStringLiteral("qr_code")),
                    _barcodeQrCorrectionLevel(readText(element, "errorCorrectionLevel", QStringLiteral("M"))));
    paintLabelCodeElement(painter, element, options, content, content, 120);
}

LabelSymbolOptions LabelQrCodeElement::_getBarcode(const QString &qrCodeType, QrErrorCorrection level)
{
    const QString name = qrCodeType.toLower();
    if (name == QLatin1String("pdf417"))
        return {LabelSymbology::Pdf417};
    if (name == QLatin1String("data_matrix"))
        return {LabelSymbology::DataMatrix};
    if (name == QLatin1String("aztec"))
        return {LabelSymbology::Aztec};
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
