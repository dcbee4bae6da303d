/*
 * Paints one picture into a box, in a way that scope objects living on the same thread choose.
 * paintLabelImageContent deals with empty boxes and paths first, then either records the draw or
 * takes the picture from a capture's own set or the shared store, and its state leads to the
 * fallback or to paintPicture. That works out which part of the picture lands where and asks the
 * variant cache for this part at device size, at once or in the background.
 */
#include "elements/label_image_content.h"

#include "elements/element_raster_cache.h"
#include "elements/label_image_color_adjust.h"
#include "elements/label_picture_store.h"
#include "elements/picture_variant_cache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QColor placeholderGrey(0xE0, 0xE0, 0xE0);
const QColor brokenMarkGrey(0x9E, 0x9E, 0x9E);
constexpr qreal brokenMarkSize = 24;

QColor filtered(const QColor &colour, const std::optional<ColorMatrix> &matrix)
{
    return matrix ? applyColorMatrix(colour, *matrix) : colour;
}

// A picture frame with hills, torn along a zigzag, centred in the box.
void paintBrokenMark(QPainter &painter, const QRectF &box, const QColor &markColour, const QColor &boxColour)
{
    // At most 24 units, less in a small box: a 30 × 20 box gives min(24, 18, 12) = 12, so one grid
    // step u is 1.
    const qreal s = std::min({brokenMarkSize, box.width() * 0.6, box.height() * 0.6});
    if (s <= 0)
        return;
    const QRectF frame(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    const qreal u = s / 12;
    const auto at = [&](qreal x, qreal y) { return frame.topLeft() + QPointF(x * u, y * u); };
    QPainterPath mark;
    mark.addRect(QRectF(at(1, 1), at(11, 11)));
    mark.moveTo(at(1, 9));
    mark.lineTo(at(4, 6));
    mark.lineTo(at(7, 8.5));
    mark.lineTo(at(9, 6.5));
    mark.lineTo(at(11, 8));
    QPainterPath tear;
    tear.moveTo(at(7, 0));
    tear.lineTo(at(5, 4));
    tear.lineTo(at(7.5, 7));
    tear.lineTo(at(5.5, 12));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(markColour, u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
    // Drawn after the mark and in the colour of the box, so the tear looks like a gap cut through
    // the lines.
    painter.setPen(QPen(boxColour, 1.5 * u, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(tear);
    painter.restore();
}

void paintFallback(QPainter &painter, const QRectF &box, const std::optional<ColorMatrix> &matrix)
{
    // The box and the mark both pass through the matrix, and the tear reuses the filtered box
    // colour; with the plain grey it would show as a line.
    const QColor boxColour = filtered(placeholderGrey, matrix);
    painter.fillRect(box, boxColour);
    paintBrokenMark(painter, box, filtered(brokenMarkGrey, matrix), boxColour);
}

// The device pixels that one unit of the painter's coordinates covers along x and y.
QSizeF deviceScale(const QPainter &painter)
{
    const QTransform t = painter.combinedTransform();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The length of each transformed unit vector, which a rotation leaves alone: scale 2 turned by
    // 90° has m11 = 0 and m12 = 2, and still gives 2.
    return {std::hypot(t.m11(), t.m12()) * ratio, std::hypot(t.m21(), t.m22()) * ratio};
}

// A count and not a flag, so that scopes can nest: background work stays on until the outermost
// one ends. Being thread-local, it does not reach paints on other threads.
thread_local int drawnWhenReadyDepth = 0;
// Not owned; null means that the shared store is asked.
thread_local const LabelCapturePictures *settledForCapture = nullptr;
thread_local LabelPictureDrawsRecorded *drawsRecorded = nullptr;

// The box's size on the painter's device.
QSizeF deviceBox(const QPainter &painter, const QRectF &box)
{
    const QSizeF device = deviceScale(painter);
    return {box.width() * device.width(), box.height() * device.height()};
}

// Draws the part `source` of the picture into target from a variant that shows the part `shown` (both in
// fractions of the picture): a variant made for another size or part stands in, stretched, while the right one
// is made.
void drawVariant(QPainter &painter, const QRectF &target, const QRectF &source, const QImage &variant,
                 const QRectF &shown, bool resampled)
{
    const QRectF both = source.intersected(shown);
    if (both.isEmpty() || variant.isNull())
        return;
    // The overlap is carried into both rectangles. With source from 0.25 to 0.75 across and shown
    // from 0 to 0.5, they share 0.25 to 0.5: the right half of the variant goes to the left half
    // of the target, and the rest of the target stays unpainted.
    const QRectF to(target.x() + (both.x() - source.x()) * target.width() / source.width(),
                    target.y() + (both.y() - source.y()) * target.height() / source.height(),
                    both.width() * target.width() / source.width(), both.height() * target.height() / source.height());
    const QRectF from((both.x() - shown.x()) * variant.width() / shown.width(),
                      (both.y() - shown.y()) * variant.height() / shown.height(),
                      both.width() * variant.width() / shown.width(),
                      both.height() * variant.height() / shown.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, resampled);
    painter.drawImage(to, variant, from);
    painter.restore();
}

void paintPicture(QPainter &painter, const QRectF &box, LabelImageFit fit, const QString &path,
                  const LabelPicture &picture, const std::optional<ColorMatrix> &matrix)
{
    // The part is measured on the picture's own size; the decode may be smaller.
    const QSizeF natural = picture.size;
    // Cover takes the larger ratio and crops, the other fit takes the smaller and leaves margins.
    // A 400 × 200 picture in a 100 × 100 box is scaled by 0.5 under Cover, showing its middle 200
    // × 200, and otherwise by 0.25, drawn 100 × 50 in the centre.
    const qreal scale = fit == LabelImageFit::Cover
                            ? std::max(box.width() / natural.width(), box.height() / natural.height())
                            : std::min(box.width() / natural.width(), box.height() / natural.height());
    // Written as a negation so that NaN, which fails every comparison, is turned away too.
    if (!(scale > 0))
        return;
    QRectF target = box;
    QRectF source(QPointF(0, 0), natural);
    if (fit == LabelImageFit::Cover) {
        const QSizeF shown = box.size() / scale;
        source = QRectF(QPointF((natural.width() - shown.width()) / 2, (natural.height() - shown.height()) / 2), shown);
    } else {
        const QSizeF drawn = natural * scale;
        target = QRectF(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    }
    const QSizeF drawn = deviceBox(painter, target);
    // Rounded up, so that a part-covered device pixel counts: 99.2 asks for 100.
    const QSize size(int(std::ceil(drawn.width())), int(std::ceil(drawn.height())));
    // Rotation, shear or projection: the variant's pixels no longer line up with the device's, so
    // smoothing is needed even at the right size.
    const bool turned = painter.combinedTransform().type() > QTransform::TxScale;
    const QImage &decoded = picture.image;
    // From the picture's own pixels to decoded ones: if 4000 across was decoded to 1000, a source
    // x of 400 becomes 100.
    const QRectF decodedSource =
        QTransform::fromScale(decoded.width() / natural.width(), decoded.height() / natural.height()).mapRect(source);
    if (drawnWhenReadyDepth == 0) {
        const QImage variant = pictureVariant(decoded, decodedSource, size, matrix);
        // A variant made at the device size maps pixel for pixel; smoothing then costs much and changes nothing.
        const bool resampled = variant.size() != size || turned;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, resampled);
        painter.drawImage(target, variant);
        painter.restore();
        return;
    }
    // The callback holds its own copy of the path because it can run after this paint has
    // returned; it announces the path so that views repaint with the finished variant.
    const std::optional<ShownPictureVariant> shown =
        pictureVariantWhenReady(decoded, decodedSource, size, matrix, picture.id,
                                [path] { LabelPictureStore::instance().announceSettled(path); });
    if (shown) {
        // In fractions of the picture, since the variant at hand may show another part at another
        // size.
        const QRectF part = QTransform::fromScale(1 / natural.width(), 1 / natural.height()).mapRect(source);
        drawVariant(painter, target, part, shown->image, shown->part, shown->image.size() != size || turned);
    }
}

} // namespace

void paintLabelImageContent(QPainter &painter, const QRectF &box, LabelImageFit fit, const QString &path,
                            const std::optional<ColorMatrix> &matrix)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (path.isEmpty()) {
        painter.fillRect(box, filtered(placeholderGrey, matrix));
        return;
    }
    // Tested before any lookup, so a recording pass starts no loading. Empty paths have already
    // returned and are not recorded.
    if (drawsRecorded) {
        drawsRecorded->record(path, {deviceBox(painter, box), fit});
        return;
    }
    // A capture's set goes before the store, whatever the drawn-when-ready depth is.
    const LabelPicture picture =
        settledForCapture ? settledForCapture->value(path)
                          : LabelPictureStore::instance().picture(
                              path, drawnWhenReadyDepth > 0 ? LabelPictureWait::Background : LabelPictureWait::Now,
                              {{deviceBox(painter, box), fit}});
    switch (picture.state) {
    case LabelPicture::State::Loading: return;
    case LabelPicture::State::Failed: paintFallback(painter, box, matrix); return;
    case LabelPicture::State::Ready: paintPicture(painter, box, fit, path, picture, matrix); return;
    }
}

LabelPicturesDrawnWhenReady::LabelPicturesDrawnWhenReady()
{
    ++drawnWhenReadyDepth;
}

LabelPicturesDrawnWhenReady::~LabelPicturesDrawnWhenReady()
{
    --drawnWhenReadyDepth;
}

// Keeps only the address, so the pictures must outlive this object. Nested scopes must end in
// reverse order, or the destructor would bring back a pointer to a set that may be gone.
LabelPicturesSettledForCapture::LabelPicturesSettledForCapture(const LabelCapturePictures &pictures)
    : _outer(std::exchange(settledForCapture, &pictures))
{
}

LabelPicturesSettledForCapture::~LabelPicturesSettledForCapture()
{
    settledForCapture = _outer;
}

// The innermost recorder takes the draws; an outer one receives nothing until this one ends.
LabelPictureDrawsRecorded::LabelPictureDrawsRecorded() : _outer(std::exchange(drawsRecorded, this)) {}

LabelPictureDrawsRecorded::~LabelPictureDrawsRecorded()
{
    drawsRecorded = _outer;
}

void LabelPictureDrawsRecorded::record(const QString &path, const LabelPictureDrawn &drawn)
{
    // The first draw of a path creates its entry. The same size and fit is kept once, while the
    // same picture at two sizes gives two places.
    LabelPictureDraws &places = _draws[path];
    if (!places.contains(drawn))
        places.append(drawn);
}

// True only for the moment of the call, as a later paint can start new work.
bool labelPicturesSettled()
{
    return LabelPictureStore::instance().idle() && pictureScalingsIdle() && rasterCachePicturesIdle();
}
