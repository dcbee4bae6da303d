#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// PNG bytes of a picture filled with one colour.
QByteArray pngOfColour(QSize size, QColor colour);
// PNG bytes of a picture of one colour that takes `megabytes` MiB once decoded (4096 px wide, four bytes
// a pixel); small on disk.
QByteArray pngTakingMegabytes(int megabytes, QColor colour);
// A data address of PNG bytes.
QString dataAddress(const QByteArray &png);
