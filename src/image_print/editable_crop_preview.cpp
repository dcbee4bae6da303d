/*
 * Shows a picture with a crop frame that is dragged by its handles, or with the lines along which
 * it would be split. The frame is held as fractions of the picture, so it keeps its place when the
 * widget is resized; painting and hit testing turn it into pixels with the same box. A press picks
 * a handle, each move turns the pointer's step into fractions and shifts the edges, and a release
 * lets go.
 */
#include "image_print/editable_crop_preview.h"

#include "image_print/image_print_paper.h"
#include "image_print/image_print_views.h"
#include "platform/brand_palette.h"
#include "print/pdf_document_writer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double minimumSpan = 0.06;
constexpr double targetSize = 36;
const QColor accent(brand::blue);

QPointF handlePoint(CropHandleKind handle, const QRectF &r)
{
    const QPointF c = r.center();
    switch (handle) {
    case CropHandleKind::TopLeft:
        return r.topLeft();
    case CropHandleKind::Top:
        return {c.x(), r.top()};
    case CropHandleKind::TopRight:
        return r.topRight();
    case CropHandleKind::Right:
        return {r.right(), c.y()};
    case CropHandleKind::BottomRight:
        return r.bottomRight();
    case CropHandleKind::Bottom:
        return {c.x(), r.bottom()};
    case CropHandleKind::BottomLeft:
        return r.bottomLeft();
    case CropHandleKind::Left:
        return {r.left(), c.y()};
    }
    return c;
}

QRectF inBox(const CropFractions &crop, QSizeF box)
{
    return QRectF(QPointF(crop.left * box.width(), crop.top * box.height()),
                  QPointF(crop.right * box.width(), crop.bottom * box.height()));
}

// Dashes of 4 with gaps of 4 from p to q.
void dashSegment(QPainter &painter, QPointF p, QPointF q)
{
    const QLineF line(p, q);
    const double d = line.length();
    if (d < 0.5)
        return;
    // Each dash starts 8 after the one before, and the last is cut at the end: a line of 10 gets 0
    // to 4 and 8 to 10.
    for (double start = 0; start < d; start += 8)
        painter.drawLine(line.pointAt(start / d), line.pointAt(std::min(start + 4, d) / d));
}

} // namespace

CropFractions dragCropHandle(CropFractions crop, CropHandleKind handle, double dx, double dy)
{
    const bool left = handle == CropHandleKind::TopLeft || handle == CropHandleKind::BottomLeft
                      || handle == CropHandleKind::Left;
    const bool right = handle == CropHandleKind::TopRight || handle == CropHandleKind::Right
                       || handle == CropHandleKind::BottomRight;
    const bool top = handle == CropHandleKind::TopLeft || handle == CropHandleKind::Top
                     || handle == CropHandleKind::TopRight;
    const bool bottom = handle == CropHandleKind::BottomRight || handle == CropHandleKind::Bottom
                        || handle == CropHandleKind::BottomLeft;
    // Each edge is clamped against its opposite, so the frame cannot turn over: with right at 0.5,
    // left stops at 0.44. The crop passed in must already keep the minimum span, since std::clamp
    // needs its lower limit not to exceed the upper. A corner moves one edge on each axis.
    if (left)
        crop.left = std::clamp(crop.left + dx, 0.0, crop.right - minimumSpan);
    if (right)
        crop.right = std::clamp(crop.right + dx, crop.left + minimumSpan, 1.0);
    if (top)
        crop.top = std::clamp(crop.top + dy, 0.0, crop.bottom - minimumSpan);
    if (bottom)
        crop.bottom = std::clamp(crop.bottom + dy, crop.top + minimumSpan, 1.0);
    return crop;
}

std::optional<CropHandleKind> cropHandleAt(const CropFractions &crop, QSizeF box, QPointF point)
{
    // The targets of handles on the picture's border reach 18 pixels beyond it; that outer half
    // does not react.
    if (!QRectF(QPointF(0, 0), box).contains(point))
        return std::nullopt;
    const QRectF r = inBox(crop, box);
    // Runs from Left (7) down to TopLeft (0), so it depends on the order and number of the enum's
    // values. In a frame of 40 by 40 at the origin, the point (10, 10) lies in the targets of
    // TopLeft, Top and Left, and Left is returned.
    for (int i = 7; i >= 0; --i) {
        const auto handle = CropHandleKind(i);
        const QPointF at = handlePoint(handle, r);
        if (QRectF(at - QPointF(targetSize / 2, targetSize / 2), QSizeF(targetSize, targetSize)).contains(point))
            return handle;
    }
    return std::nullopt;
}

EditableCropPreview::EditableCropPreview(PictureCache &cache, const PickedImageRef &ref, QWidget *parent)
    : QWidget(parent), _cache(cache), _ref(ref), _pixels(imageFilePixelSize(ref.filePath))
{
    setObjectName(QStringLiteral("imagePrintCropPreview"));
    // Without tracking, moves arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
}

void EditableCropPreview::setMode(bool crop, int horizontalLines, int verticalLines)
{
    // Only a real change of mode resets the frame. The dialog calls this on every change of its
    // controls, and a call with the same mode must not undo the user's crop.
    if (crop != _cropMode)
        _crop = {};
    _cropMode = crop;
    _horizontalLines = horizontalLines;
    _verticalLines = verticalLines;
    update();
}

QRectF EditableCropPreview::pictureBox() const
{
    // A size without area counts as unknown too, so callers need only test for an empty box before
    // they divide by it.
    if (!_pixels || _pixels->width() <= 0 || _pixels->height() <= 0)
        return {};
    return fitPictureCentred(*_pixels, rect());
}

void EditableCropPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage *picture = _cache.picture(_ref.filePath);
    const QRectF box = pictureBox();
    if (box.isEmpty() || !picture) {
        paintPictureInside(painter, picture, rect());
        return;
    }
    painter.setClipRect(box);
    // The rounded clip holds for the picture alone. After the restore only the plain box clips, so
    // handles in the picture's corners are not rounded off.
    painter.save();
    QPainterPath rounded;
    rounded.addRoundedRect(box, 8, 8);
    painter.setClipPath(rounded, Qt::IntersectClip);
    painter.drawImage(box, *picture);
    painter.restore();
    // From here on coordinates start at the box's corner, as inBox() gives them and as the press
    // handler passes them to cropHandleAt().
    painter.translate(box.topLeft());
    const QRectF r = _cropMode ? inBox(_crop, box.size()) : QRectF(QPointF(0, 0), box.size());
    if (_cropMode) {
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(0, 0), box.size()));
        QPainterPath inside;
        inside.addRect(r);
        painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 0x77));
    }
    // Half a pixel inwards, so that a line of width 1 on the picture's border lies wholly inside
    // the clip.
    const QRectF s = r.adjusted(0.5, 0.5, -0.5, -0.5);
    const double w = s.width(), h = s.height();
    if (w <= 1 || h <= 1)
        return;
    painter.setPen(QPen(accent, 1, Qt::SolidLine, Qt::FlatCap));
    if (!_cropMode) {
        painter.drawRect(s);
        for (int i = 1; i <= _horizontalLines; ++i) {
            // n lines make n + 1 equal parts: with two lines and a height of 300 they lie 100 and
            // 200 below the top.
            const double y = s.top() + double(i) / (_horizontalLines + 1) * h;
            dashSegment(painter, {s.left(), y}, {s.right(), y});
        }
        for (int j = 1; j <= _verticalLines; ++j) {
            const double x = s.left() + double(j) / (_verticalLines + 1) * w;
            dashSegment(painter, {x, s.top()}, {x, s.bottom()});
        }
        return;
    }
    // Handles grow with the shorter side within limits: a frame of 300 by 200 gets arms of 14 and
    // ticks of 18.9, while a shorter side of 100 is held at the minimum of 10 and 14.
    const double arm = std::clamp(0.07 * std::min(w, h), 10.0, 28.0);
    const double tick = std::clamp(1.35 * arm, 14.0, 40.0);
    const QPointF c = s.center();
    // Dashes fill the gaps between corner arms and middle ticks. On a small frame these overlap: a
    // side of 30 would run from 10 back to 8, and such a piece is left out.
    const auto piece = [&](QPointF from, QPointF to) {
        if (to.x() > from.x() || to.y() > from.y())
            dashSegment(painter, from, to);
    };
    for (const double y : {s.top(), s.bottom()}) {
        piece({s.left() + arm, y}, {c.x() - tick / 2, y});
        piece({c.x() + tick / 2, y}, {s.right() - arm, y});
    }
    for (const double x : {s.left(), s.right()}) {
        piece({x, s.top() + arm}, {x, c.y() - tick / 2});
        piece({x, c.y() + tick / 2}, {x, s.bottom() - arm});
    }
    QPainterPath handles;
    // The signs turn both arms into the frame. Each corner is one unbroken line through its point,
    // so the pen's miter join gives it a sharp tip.
    const auto corner = [&](QPointF at, double sx, double sy) {
        handles.moveTo(at + QPointF(sx * arm, 0));
        handles.lineTo(at);
        handles.lineTo(at + QPointF(0, sy * arm));
    };
    corner(s.topLeft(), 1, 1);
    corner(s.topRight(), -1, 1);
    corner(s.bottomRight(), -1, -1);
    corner(s.bottomLeft(), 1, -1);
    for (const QLineF &edge : {QLineF(c.x() - tick / 2, s.top(), c.x() + tick / 2, s.top()),
                               QLineF(c.x() - tick / 2, s.bottom(), c.x() + tick / 2, s.bottom()),
                               QLineF(s.left(), c.y() - tick / 2, s.left(), c.y() + tick / 2),
                               QLineF(s.right(), c.y() - tick / 2, s.right(), c.y() + tick / 2)}) {
        handles.moveTo(edge.p1());
        handles.lineTo(edge.p2());
    }
    painter.strokePath(handles, QPen(accent, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void EditableCropPreview::mousePressEvent(QMouseEvent *event)
{
    const QRectF box = pictureBox();
    if (!_cropMode || box.isEmpty())
        return;
    // A press beside the handles stores none, and the moves that follow then do nothing.
    _dragged = cropHandleAt(_crop, box.size(), event->position() - box.topLeft());
    _lastPoint = event->position();
}

void EditableCropPreview::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF box = pictureBox();
    if (!_dragged || box.isEmpty())
        return;
    const QPointF delta = event->position() - _lastPoint;
    // Moves on even while a limit holds the edge, so the edge follows at once when the pointer
    // turns back.
    _lastPoint = event->position();
    // Pixels become fractions of the shown picture: 40 pixels across a box 400 wide move an edge
    // by 0.1.
    _crop = dragCropHandle(_crop, *_dragged, delta.x() / box.width(), delta.y() / box.height());
    update();
}

void EditableCropPreview::mouseReleaseEvent(QMouseEvent *)
{
    _dragged.reset();
}
