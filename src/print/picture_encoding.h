#pragma once

#include <QByteArray>

class QImage;

// PNG bytes (RGBA) of the picture; raises LabelExportError("png") when nothing could be encoded.
QByteArray encodePng(const QImage &picture);

// JPEG bytes (quality 90, three channels) of the picture laid over light grey (250, 250, 250), so its
// transparent parts become that grey; raises LabelExportError("jpeg") when nothing could be encoded.
QByteArray encodeJpegOnLightGrey(const QImage &picture);
