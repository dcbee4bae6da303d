#pragma once

#include "image_print/picked_image.h"
#include "image_print/scaled_picture_cache.h"

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

// The thumbnail size for a strip of `availableHeight` pixels.
QSizeF thumbTileSize(double availableHeight);

// Pictures of an edit dialog loaded once per path and scaled for showing; a file that cannot be loaded gives none.
class PictureCache {
public:
    const QImage *picture(const QString &path);
    void keepOnly(const QList<PickedSlot> &slots);

private:
    QHash<QString, std::optional<QImage>> _pictures;
};

// Draws a picture fitted inside a rectangle and centred, or the broken-picture icon when there is none.
void paintPictureInside(QPainter &painter, const QImage *picture, const QRectF &area);

// The preview of the selected picture: in its own proportions (cover, rounded corners 10) or stretched over
// the whole area, turned clockwise by its direction. The one picture shown is decoded at the preview's size.
class TightCropDashPreview : public QWidget {
    Q_OBJECT
public:
    TightCropDashPreview(ScaledPictureCache &cache, QWidget *parent = nullptr);
    void show(const PickedSlot &slot);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScaledPictureCache &_cache;
    PickedSlot _slot;
};

// The horizontal strip of thumbnails: a tap selects, the round button removes, a drag reorders (reported as
// the old index and the place it was dropped at, counted before the move).
class ImageThumbStrip : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(int)> select;
        std::function<void(int)> remove;
        std::function<void(int, int)> reorder;
    };
    ImageThumbStrip(ScaledPictureCache &cache, Callbacks callbacks, QWidget *parent = nullptr);
    void show(const QList<PickedSlot> &slots, int selected, int availableHeight);
    // A tile's rectangle and its remove button's, in the strip's coordinates.
    QRect tileRect(int index) const;
    QRect removeButtonRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int _tileAt(QPoint point) const;
    int _dropPlace(int x) const;

    ScaledPictureCache &_cache;
    Callbacks _callbacks;
    QList<PickedSlot> _slots;
    int _selected = 0;
    QSizeF _thumb{64, 40};
    int _pressed = -1;
    QPoint _pressAt;
    bool _dragging = false;
    int _dragX = 0;
};
