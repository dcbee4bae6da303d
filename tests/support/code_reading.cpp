// Paints label elements into pictures and reads symbols or ink back out of them, so a test can
// compare a drawing with what a reader sees. An element map built from JSON text is painted on
// white with a margin, and the picture then goes to ZXing or to a pixel scan. The functions share
// no state.
#define ZX_USE_UTF8 1
#include "code_reading.h"

#include "elements/label_element_paint.h"
#include "painting.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>

ReadSymbol readSymbol(const QImage &image, const QRect &region)
{
    // The view below only points into these pixels, so the grey copy has to outlive the read. Its
    // rows are padded to four bytes, 104 for a width of 101, hence the explicit row length.
    const QImage grey = (region.isEmpty() ? image : image.copy(region)).convertToFormat(QImage::Format_Grayscale8);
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

QImage paintedForReading(const Json &element, double scale)
{
    // A box of 100 by 50 at scale 2 gives a picture of 280 by 180.
    const QSizeF box = labelElementBoxSize(element) * scale;
    return paintedOnWhite((box + QSizeF(80, 80)).toSize(), [&](QPainter &painter) {
        painter.translate(40, 40);
        painter.scale(scale, scale);
        paintLabelElement(painter, element, {});
    });
}

QRect inkBounds(const QImage &image)
{
    // Starts null, so a picture without ink returns a null rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInked(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

Json elementMap(const char *type, const char *keys)
{
    Json element = decodeLabelJson(keys);
    element["type"] = type;
    element["id"] = std::string(type) + "-1";
    return element;
}
