/*
 * Paints the large preview and the thumbnail strip, and loads pictures for dialogs through a
 * separate cache that reads files at once. The two widgets ask ScaledPictureCache for a picture
 * while painting; a pending answer leaves the place blank, and pictureReady brings another paint.
 * In the strip a press notes the tile, a move may turn it into a drag, and the release reports a
 * selection or a reorder. The strip does not change its list itself: it shows the old order until
 * show() is called again.
 */
#include "image_print/image_print_views.h"

#include "image_print/image_print_icons.h"
#include "image_print/image_print_paper.h"
#include "platform/brand_palette.h"
#include "print/pdf_document_writer.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int tileGap = 8;
constexpr int removeSize = 22;
// The remove button overlaps the tile's top right corner by this much; the strip keeps room for it.
constexpr int removeOverlap = 4;
// 22 - 4 = 18 pixels: added to the strip's width in show(), while half of it goes into the tiles'
// top offset.
constexpr int stripInset = removeSize - removeOverlap;
const QColor accent(brand::blue);

} // namespace

QSizeF thumbTileSize(double availableHeight)
{
    // 120 pixels of height leave 88 for the thumbnail, which makes it 83.6 wide. From 72 pixels
    // down the height stays at 40 and the width at 64.
    const double h = std::clamp(availableHeight - 18 - 14, 40.0, 360.0);
    return {std::clamp(0.95 * h, 64.0, 280.0), h};
}

// A failed load is stored as an empty entry, so the file is not tried again until keepOnly() drops
// it. The pointer leads into the hash and may dangle after the next call of picture() or
// keepOnly(), so it must not be kept.
const QImage *PictureCache::picture(const QString &path)
{
    auto found = _pictures.find(path);
    if (found == _pictures.end()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        // Shown at most a few hundred pixels wide: keep a screen-sized copy, not a camera's full frame.
        const QSize size = reader.size();
        // A 4000 x 3000 picture is read at 1600 x 1200; smaller ones and those of unknown size are
        // read as they are. The limit is square, so it also holds when the auto transform turns
        // the picture by a quarter.
        if (size.isValid() && (size.width() > 1600 || size.height() > 1600))
            reader.setScaledSize(size.scaled(1600, 1600, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        found = _pictures.insert(path, image.isNull() ? std::nullopt : std::optional<QImage>(image));
    }
    return found->has_value() ? &**found : nullptr;
}

void PictureCache::keepOnly(const QList<PickedSlot> &slots)
{
    QSet<QString> used;
    for (const PickedSlot &slot : slots)
        used.insert(slot.refKey());
    // erase() returns the following entry, which keeps the iterator valid while entries are
    // removed.
    for (auto it = _pictures.begin(); it != _pictures.end();)
        it = used.contains(it.key()) ? std::next(it) : _pictures.erase(it);
}

void paintPictureInside(QPainter &painter, const QImage *picture, const QRectF &area)
{
    if (!picture) {
        const QPixmap broken = imagePrintPixmap(ImagePrintIcon::Broken, QColor(0xFF999999), 48);
        painter.drawPixmap(QRectF(area.center() - QPointF(24, 24), QSizeF(48, 48)), broken, broken.rect());
        return;
    }
    painter.drawImage(fitPictureCentred(picture->size(), area), *picture);
}

TightCropDashPreview::TightCropDashPreview(ScaledPictureCache &cache, QWidget *parent) : QWidget(parent), _cache(cache)
{
    setObjectName(QStringLiteral("imagePrintPreview"));
    connect(&_cache, &ScaledPictureCache::pictureReady, this, [this](const QString &path) {
        // The cache is shared and reports every path it decodes, so other pictures are passed
        // over.
        if (path == _slot.ref.filePath)
            update();
    });
}

void TightCropDashPreview::show(const PickedSlot &slot)
{
    _slot = slot;
    update();
}

void TightCropDashPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    // Brings any index into 0..3, negative ones too: -1 becomes 3 and 5 becomes 1.
    const int quarter = ((_slot.dirIndex % 4) + 4) % 4;
    // Set before the rotation, so the clip stays the widget's own rectangle and cuts off what the
    // turn carries past it.
    painter.setClipRect(area);
    if (quarter != 0) {
        painter.translate(area.center());
        painter.rotate(90.0 * quarter);
        painter.translate(-area.center());
    }
    // Decoded to cover the area at the screen's pixels, which serves both the kept and the stretched shape.
    const ScaledPictureCache::Lookup found =
        _cache.picture(_slot.ref.filePath, (area.size() * devicePixelRatioF()).toSize());
    if (found.state == ScaledPictureCache::State::Pending)
        return;
    const QImage *picture = found.state == ScaledPictureCache::State::Ready ? &found.picture : nullptr;
    const QSize pixels = _slot.ref.pixelSize;
    // Without a size from the file's header the proportions for the box are unknown, so the
    // decoded picture is fitted by its own size. A failed decode comes here as null and gets the
    // broken icon.
    if (!picture || pixels.isEmpty()) {
        paintPictureInside(painter, picture, area);
        return;
    }
    QRectF box = area;
    if (_slot.scaleEqual)
        box = fitPictureCentred(pixels, area);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 10, 10);
    // Intersecting keeps the widget's rectangle in force; replacing the clip would drop it.
    painter.setClipPath(rounded, Qt::IntersectClip);
    painter.drawImage(box, *picture);
}

ImageThumbStrip::ImageThumbStrip(ScaledPictureCache &cache, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), _cache(cache), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("imagePrintThumbStrip"));
    // A decoded thumbnail repaints only the tiles in view; the others were never asked for.
    connect(&_cache, &ScaledPictureCache::pictureReady, this, [this] { update(visibleRegion()); });
}

void ImageThumbStrip::show(const QList<PickedSlot> &slots, int selected, int availableHeight)
{
    _slots = slots;
    _selected = selected;
    _thumb = thumbTileSize(availableHeight);
    const int tileW = int(std::ceil(_thumb.width())) + 4;
    // With thumbnails 83.6 wide a tile takes 84 + 4 = 88 pixels, so three tiles need 18 + 264 + 16
    // + 4 = 302.
    const int width = stripInset + int(slots.size()) * tileW + std::max<int>(0, int(slots.size()) - 1) * tileGap + 4;
    setFixedSize(std::max(width, 1), availableHeight);
    update();
}

QRect ImageThumbStrip::tileRect(int index) const
{
    // The 4 extra pixels leave 2 on each side of the picture for the selection frame.
    const int tileW = int(std::ceil(_thumb.width())) + 4;
    return QRect(index * (tileW + tileGap), stripInset / 2 + 4, tileW, int(std::ceil(_thumb.height())) + 4);
}

QRect ImageThumbStrip::removeButtonRect(int index) const
{
    const QRect tile = tileRect(index);
    // QRect::right() is the last pixel inside, hence the + 1. For a tile at 0 that is 88 wide the
    // button starts at 88 - 22 + 4 = 70 and ends 4 pixels past the tile, within the gap of 8.
    return QRect(tile.right() + 1 - removeSize + removeOverlap, tile.top() - removeOverlap, removeSize, removeSize);
}

int ImageThumbStrip::_tileAt(QPoint point) const
{
    for (int i = 0; i < _slots.size(); ++i)
        if (tileRect(i).contains(point))
            return i;
    return -1;
}

int ImageThumbStrip::_dropPlace(int x) const
{
    // The place before the first tile whose middle lies right of the pointer.
    for (int i = 0; i < _slots.size(); ++i)
        if (x < tileRect(i).center().x())
            return i;
    // Right of all the middles means the end, so the result runs from 0 to the count. A tile let
    // go near its own place gives its own index or the next one, and both mean that it stays.
    return int(_slots.size());
}

void ImageThumbStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap cross = imagePrintPixmap(ImagePrintIcon::Close, QColor(brand::text), 14);
    const QSize thumbPixels = (_thumb * devicePixelRatioF()).toSize();
    for (int i = 0; i < _slots.size(); ++i) {
        QRectF tile = tileRect(i);
        if (_dragging && i == _pressed)
            tile.moveLeft(tile.left() + _dragX - _pressAt.x());
        // Only the tiles in view are drawn, and so decoded.
        if (!event->rect().intersects(removeButtonRect(i).united(tile.toAlignedRect())))
            continue;
        if (i == _selected) {
            painter.setPen(QPen(accent, 2));
            QColor ground = accent;
            ground.setAlphaF(0.14);
            painter.setBrush(ground);
            painter.drawRoundedRect(tile.adjusted(1, 1, -1, -1), 8, 8);
        }
        const QRectF inner = tile.adjusted(2, 2, -2, -2);
        // Confines the rounded clip to this tile's picture; the remove button reaches past it and
        // is drawn after the restore.
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(inner, 6, 6);
        painter.setClipPath(clip);
        const ScaledPictureCache::Lookup found = _cache.picture(_slots[i].refKey(), thumbPixels);
        if (found.state != ScaledPictureCache::State::Pending)
            paintPictureInside(painter, found.state == ScaledPictureCache::State::Ready ? &found.picture : nullptr,
                               inner);
        painter.restore();
        // The shift is the drag's offset for the dragged tile and 0 for the others, so the button
        // travels with its tile.
        const QRectF remove = QRectF(removeButtonRect(i)).translated(tile.left() - tileRect(i).left(), 0);
        painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(remove.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.drawPixmap(QRectF(remove.center() - QPointF(7, 7), QSizeF(14, 14)), cross, cross.rect());
    }
}

void ImageThumbStrip::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Buttons are tested before tiles because each covers a tile's corner; a press there must not
    // start a selection or a drag. The method returns right after the callback, which may have
    // changed the list.
    for (int i = int(_slots.size()) - 1; i >= 0; --i) {
        if (removeButtonRect(i).contains(at)) {
            if (_callbacks.remove)
                _callbacks.remove(i);
            return;
        }
    }
    _pressed = _tileAt(at);
    _pressAt = at;
    _dragging = false;
}

void ImageThumbStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (_pressed < 0)
        return;
    _dragX = event->position().toPoint().x();
    // Four pixels sideways make a drag, so a slightly shaky tap still selects. Once begun, the
    // drag lasts until the release, even if the pointer comes back.
    if (!_dragging && std::abs(_dragX - _pressAt.x()) >= 4)
        _dragging = true;
    if (_dragging)
        update();
}

void ImageThumbStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // The press and drag state is cleared before a callback runs, so a show() from inside it finds
    // the strip at rest.
    const int pressed = std::exchange(_pressed, -1);
    if (pressed < 0)
        return;
    if (std::exchange(_dragging, false)) {
        update();
        if (_callbacks.reorder)
            _callbacks.reorder(pressed, _dropPlace(event->position().toPoint().x()));
        return;
    }
    // Letting go on another tile or in a gap selects nothing.
    if (_tileAt(event->position().toPoint()) == pressed && _callbacks.select)
        _callbacks.select(pressed);
}
