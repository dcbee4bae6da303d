#include "print/label_print_service.h"

#include "print/label_export_error.h"
#include "print/picture_encoding.h"

#include <QImage>

QByteArray LabelPrintService::pngBytesToJpeg(const QByteArray &png)
{
    const QImage picture = QImage::fromData(png, "PNG");
    if (picture.isNull())
        throw LabelExportError("png");
    return encodeJpegOnLightGrey(picture);
}
