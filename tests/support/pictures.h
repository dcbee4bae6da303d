#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// PNG bytes of a picture filled with one colour.
QByteArray pngOfColour(QSize size, QColor colour);
// A data address of PNG bytes.
QString dataAddress(const QByteArray &png);
