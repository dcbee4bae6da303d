#pragma once

#include "browser/cloud_browser_items.h"
#include "browser/label_file_tiles.h"

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class QDrag;

// The image under the pointer while a label tile is carried: the tile at 85 % opacity over a soft drop
// shadow, in a box of the label grid's widest tile (grid), or 320 px wide and as high as
// the row (list), held at the point where the tile was grabbed.
struct CloudLabelDragImage {
    static constexpr int listWidth = 320;
    static constexpr int shadowMargin = 10;
    static constexpr qreal opacity = 0.85;

    QPixmap pixmap;
    QRect tileBox; // the tile's place in the pixmap, in device-independent pixels
    QPoint hotSpot;
};

// The image of a tile with these fields; `rowHeight` is the list row's own height, `grab` the press point
// in the tile's coordinates.
CloudLabelDragImage cloudLabelDragImage(const LabelFileTileFields &fields, bool list, int rowHeight, QPoint grab,
                                        qreal pixelRatio);

// A drag of a label row, ready to run: the row as its data and its tile's image.
QDrag *cloudLabelDrag(QObject *source, const CloudLabelItem &item, const LabelFileTileFields &fields, bool list,
                      int rowHeight, QPoint grab, qreal pixelRatio);

// Watches a tile for a mouse press of the primary button that moves by the system's drag distance, and
// then reports where the tile was grabbed. Touch presses do not drag: they scroll and pull.
class CloudLabelDragSource : public QObject {
public:
    CloudLabelDragSource(QWidget *tile, std::function<void(QPoint grab)> start);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QPoint)> _start;
    std::optional<QPoint> _pressedAt; // in the tile's coordinates
};
