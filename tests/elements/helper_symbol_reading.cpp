// Reads a barcode back from a picture with ZXing; an empty region means the whole picture, and a
// picture without a valid symbol gives an empty `ReadSymbol`.
#define ZX_USE_UTF8 1
#include "helper_symbol_reading.h"

#include <ZXing/ReadBarcode.h>

ReadSymbol readSymbol(const QImage &image, const QRect &region)
{
    const QImage grey = (region.isEmpty() ? image : image.copy(region)).convertToFormat(QImage::Format_Grayscale8);
    // The view points into the pixels of `grey` without copying them, so `grey` must outlive the
    // read.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryCode39ExtendedMode(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    return {QString::fromStdString(result.text()), QString::fromUtf8(ZXing::ToString(result.format())),
            QString::fromStdString(result.ecLevel())};
}
