#pragma once

#include <QByteArray>

class QImage;

// PNG bytes (RGBA) of the picture; raises LabelExportError("png") when nothing could be encoded.
QByteArray encodePng(const QImage &picture);
