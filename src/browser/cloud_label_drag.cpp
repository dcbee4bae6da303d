/*
 * Recognises a mouse drag on a label tile and makes what the pointer carries. CloudLabelDragSource
 * watches the tile's events, keeps the press point and hands it to its callback once the pointer
 * has moved far enough. cloudLabelDrag() turns such a point into a QDrag, with the picture and hot
 * spot from cloudLabelDragImage(); running the drag is left to the caller.
 */
#include "browser/cloud_label_drag.h"

#include "browser/cloud_browser_clipboard.h"
#include "forms/tile_grid_layout.h"

#include <QApplication>
#include <QDrag>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>

#include <cmath>
#include <memory>
#include <utility>

CloudLabelDragImage cloudLabelDragImage(const LabelFileTileFields &fields, bool list, int rowHeight, QPoint grab,
                                        qreal pixelRatio)
{
    using Image = CloudLabelDragImage;
    using Grid = TileGridLayout::LabelTiles;
    const QSize box = list ? QSize(Image::listWidth, rowHeight)
                           : QSize(Grid::maxTileWidth, int(std::lround(Grid::maxTileWidth / Grid::aspectRatio)));
    // A tile of its own at the box's size, whatever the size of the one on screen.
    std::unique_ptr<LabelFileTile> tile(list ? static_cast<LabelFileTile *>(new LabelFileListRow(fields))
                                             : static_cast<LabelFileTile *>(new LabelFileGridCard(fields)));
    tile->setAttribute(Qt::WA_DontShowOnScreen);
    tile->resize(box);
    // This tile is not shown, so it is styled and laid out by hand; its children then have their
    // places at the box's size when it is grabbed.
    tile->ensurePolished();
    if (tile->layout())
        tile->layout()->activate();
    const QPixmap card = tile->grab();

    Image image;
    const int margin = Image::shadowMargin;
    image.tileBox = QRect(QPoint(margin, margin), box);
    // For a list row 60 high the pixmap is 340 × 80 with the tile at (10, 10), so a grab at (30,
    // 20) gives the hot spot (40, 30). At a pixel ratio of 2 the pixmap has 680 × 160 real pixels,
    // but these coordinates stay the same.
    image.hotSpot = image.tileBox.topLeft() + grab;
    const QSize full = box + QSize(2 * margin, 2 * margin);
    image.pixmap = QPixmap(full * pixelRatio);
    image.pixmap.setDevicePixelRatio(pixelRatio);
    image.pixmap.fill(Qt::transparent);
    QPainter painter(&image.pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow: layers that grow fainter away from the tile, a little lower than it, and only around it so
    // that the tile's own opacity holds.
    painter.setClipRegion(QRegion(QRect(QPoint(), full)) - QRegion(image.tileBox));
    // The outermost layer, step 10, reaches 5 px past the sides and 10 px below the tile, just
    // filling the bottom margin. Smaller steps lie within it, so the faint layers add up towards
    // the tile.
    for (int step = margin; step >= 1; --step) {
        QPainterPath layer;
        const QRectF around =
            QRectF(image.tileBox).adjusted(-step / 2.0, 0, step / 2.0, step / 2.0).translated(0, step / 2.0);
        layer.addRoundedRect(around, 8 + step / 2.0, 8 + step / 2.0);
        painter.fillPath(layer, QColor(0, 0, 0, 6));
    }
    // The clip leaves out the tile's box, so the tile would not appear while it holds.
    painter.setClipping(false);
    painter.setOpacity(Image::opacity);
    painter.drawPixmap(image.tileBox, card);
    return image;
}

QDrag *cloudLabelDrag(QObject *source, const CloudLabelItem &item, const LabelFileTileFields &fields, bool list,
                      int rowHeight, QPoint grab, qreal pixelRatio)
{
    const CloudLabelDragImage image = cloudLabelDragImage(fields, list, rowHeight, grab, pixelRatio);
    auto *drag = new QDrag(source);
    drag->setMimeData(CloudBrowserClipboard::dragData(item));
    drag->setPixmap(image.pixmap);
    drag->setHotSpot(image.hotSpot);
    return drag;
}

CloudLabelDragSource::CloudLabelDragSource(QWidget *tile, std::function<void(QPoint grab)> start)
    : QObject(tile), _start(std::move(start))
{
    tile->installEventFilter(this);
}

// Returns false throughout, so the tile still gets its events and can make its own click.
bool CloudLabelDragSource::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointingDevice *device = mouse->pointingDevice();
    if (!device || device->type() != QInputDevice::DeviceType::Mouse) {
        _pressedAt.reset();
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton)
            _pressedAt = mouse->position().toPoint();
        return false;
    }
    // A move without the left button means that the release went elsewhere; the old press must not
    // start a drag.
    if (type == QEvent::MouseButtonRelease || !(mouse->buttons() & Qt::LeftButton)) {
        _pressedAt.reset();
        return false;
    }
    if (_pressedAt
        && (mouse->position().toPoint() - *_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Emptied before the callback, which may run a whole drag, so one press starts at most
        // one. No member is used after the call.
        const QPoint grab = *std::exchange(_pressedAt, std::nullopt);
        _start(grab);
    }
    return false;
}
