#pragma once

#include "image_print/picked_image.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// A crop rectangle in fractions of the picture's width and height.
struct CropFractions {
    double left = 0;
    double top = 0;
    double right = 1;
    double bottom = 1;

    bool isWhole() const { return left <= 0 && top <= 0 && right >= 1 && bottom >= 1; }
};

// The pixels a crop keeps of a w × h picture: at least one pixel each way.
QRect cropPixels(const CropFractions &crop, QSize picture);
// The cells of a split into (horizontal lines + 1) rows and (vertical lines + 1) columns, row by row; rows and
// columns less than one pixel wide are left out.
QList<QRect> splitCells(QSize picture, int horizontalLines, int verticalLines);

// The cropped picture as PNG (an animation stays animated); none for the whole rectangle or a picture that
// cannot be read.
std::optional<QByteArray> cropImageFileToPng(const QString &path, const CropFractions &crop);
// The tiles of a split as PNG, in row-major order; none when the picture cannot be read.
std::optional<QList<QByteArray>> splitImageFileToPngTiles(const QString &path, int horizontalLines,
                                                          int verticalLines);

// The name of tile `index` (from 0) of a picture named `displayName`: its stem, "_", the number from 1, ".png".
QString splitTileDisplayName(const QString &displayName, int index);

// Where edited pictures are kept: a folder of this program's own, readable by its owner alone, created once
// per run. Every file is new: its name carries the milliseconds and a counter of the run, and it is created
// exclusively, so nothing there or elsewhere is ever overwritten.
class EditedImageStore {
public:
    // The folder; empty when it cannot be created.
    static QString folder();
    // Writes a cropped or captioned picture ("img_crop_…"); none when it cannot be written.
    static std::optional<QString> storeCropped(const QByteArray &png);
    // Writes the tiles ("img_split_…_<i>") and gives their references named after `displayName`; none when one
    // cannot be written.
    static std::optional<QList<PickedImageRef>> storeTiles(const QList<QByteArray> &tiles, const QString &displayName);
};
