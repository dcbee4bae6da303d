/*
 * Names the available icons and offers each as a pixmap or a QIcon in the caller's colour, with
 * `size` as the side in device-independent pixels.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The image print screen's icons, drawn in one colour.
enum class ImagePrintIcon { Upload, Crop, AddText, EqualRatio, FillPage, Turn0, Turn90, Turn180, Close, Broken, DragImage,
                            Scissors, Segments, AlignLeft, AlignHCentre, AlignRight, AlignTop, AlignVCentre, AlignBottom };

QPixmap imagePrintPixmap(ImagePrintIcon icon, const QColor &colour, int size);
QIcon imagePrintIconOf(ImagePrintIcon icon, const QColor &colour, int size);
