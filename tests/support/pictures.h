#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// PNG bytes of a picture filled with one colour.
QByteArray pngOfColour(QSize size, QColor colour);
// PNG bytes of a picture of one colour that takes `megabytes` MiB once decoded (4096 px wide, four bytes
// a pixel); small on disk.
QByteArray pngTakingMegabytes(int megabytes, QColor colour);
// The picture encoded in the format ("PNG", "JPEG"); a JPEG's file can say that it is shown turned.
QByteArray encodedPicture(const QImage &picture, const char *format,
                          QImageIOHandler::Transformations turned = QImageIOHandler::TransformationNone);
// A picture of one-pixel columns, black and white in turn: it shows its stripes only where each of its pixels
// covers a device pixel or more, and grey where it is drawn smaller or stretched from a smaller decode.
QImage stripedPicture(QSize size);
// The size the picture store keeps the path's picture decoded at (none when it keeps none), asked so that nothing
// is decoded again.
QSize keptPictureSize(const QString &path);
// A PNG whose header says `size` and whose pixels are no deflate stream.
QByteArray damagedPng(QSize size);
// A BMP header of `width` × `height` pixels of 24 bits, without the pixels.
QByteArray bmpHeaderOfSize(qint32 width, qint32 height);
// An SVG document of a 10 px square that declares its size as `width` × `height`, as written ("3e9", "-10", "1e20px").
QByteArray svgOfSize(const char *width, const char *height);
// An SVG document that is no well-formed XML.
QByteArray malformedSvg();
// A data address of PNG bytes.
QString dataAddress(const QByteArray &png);
// `count` picture paths that a decoder takes up and that fail as soon as a worker reads them, new to the process
// for each `round`: in turn embedded SVG data with one stray character in its Base64, embedded PNG data whose
// pixels are no deflate stream, and files of such PNG data (written into `folder`).
QStringList picturesFailingOnRead(int count, int round, const QString &folder);
// How picture elements lie on a label: a grid of `columns`, each picture `side` px square, `pitch` px apart from
// the previous one's corner, the first at `margin` px from the label's corner.
struct PictureGrid {
    double labelWidthMm = 20;
    double labelHeightMm = 20;
    double side = 24;
    QSizeF pitch{30, 30};
    double margin = 3;
    int columns = 10;
};

// A label with one picture element per path laid row by row on `grid` (by default 20 × 20 mm, 10 columns of
// 24 px pictures, at most 100).
Json labelOfPictureGrid(const QStringList &paths, const PictureGrid &grid = {});
