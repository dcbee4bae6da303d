#pragma once

#include <QByteArray>

// The label printing entry points used by the editor and the print preview.
class LabelPrintService {
public:
    // JPEG (quality 90, no alpha) of PNG bytes, transparent parts flattened onto light grey
    // (250, 250, 250). Raises LabelExportError("png") for bytes that are not a picture.
    static QByteArray pngBytesToJpeg(const QByteArray &png);
};
