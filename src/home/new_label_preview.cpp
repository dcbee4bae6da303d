/*
 * Turns a label settings map into pixel measurements and paints them as a strip of label boxes
 * with dimension marks. setSettings stores the map and works out the fit together, because
 * painting uses both: paintLabelBox reads the raw settings, while sizes, gaps and the millimetre
 * numbers come from the fit. A picture settled in the shared store also asks for a repaint.
 */
#include "home/new_label_preview.h"

#include "elements/label_box_painter.h"
#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"
#include "platform/brand_palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double fitWidth = 260;
constexpr double fitHeight = 280;
const QColor accent(brand::blue);

// A missing key and a value that is not a number, such as null or a string, both give the
// fallback.
double numberOr(const Json &map, const char *key, double fallback)
{
    const auto it = map.find(key);
    return it != map.end() && it->is_number() ? it->get<double>() : fallback;
}

// Shrinks the whole strip, keeping its proportions, until it fits the preview.
void shrinkToFit(NewLabelPreviewFit &fit)
{
    // Three 40 × 30 mm columns with 2 mm spacing arrive here as boxes 260 × 195 with gaps of 13,
    // so the strip is 780 + 26 = 806 wide. The factor 260 / 806 makes them about 83.9 × 62.9 with
    // gaps of 4.2.
    const double strip = fit.columns * fit.columnWidth + (fit.columns >= 2 ? (fit.columns - 1) * fit.gap : 0);
    const double factor = std::min(strip > fitWidth ? fitWidth / strip : 1.0,
                                   fit.columnHeight > fitHeight ? fitHeight / fit.columnHeight : 1.0);
    if (factor < 1) {
        fit.columnWidth *= factor;
        fit.columnHeight *= factor;
        fit.gap *= factor;
    }
}

// A dimension mark across `box`: arrow heads at both ends, thin lines, and the number in the middle
// (turned a quarter counter-clockwise when vertical).
void paintDimension(QPainter &painter, const QRectF &box, bool vertical, const QString &text, int textPx)
{
    painter.save();
    QRectF r = box;
    // The vertical mark is drawn as a horizontal one: the origin moves to the box centre, the axes
    // turn, and r becomes the box with its sides swapped around that origin. The drawing below
    // then needs no second case.
    if (vertical) {
        painter.translate(box.center());
        painter.rotate(-90);
        r = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    }
    QFont font = painter.font();
    font.setPixelSize(textPx);
    painter.setFont(font);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text) + 4;
    const double mid = r.center().y();
    const double head = 4;
    const double textLeft = r.center().x() - textWidth / 2;
    painter.setPen(QPen(accent, 0.5));
    painter.drawLine(QPointF(r.left() + head, mid), QPointF(textLeft, mid));
    painter.drawLine(QPointF(textLeft + textWidth, mid), QPointF(r.right() - head, mid));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawPolygon(
        QPolygonF({QPointF(r.left(), mid), QPointF(r.left() + head, mid - 3), QPointF(r.left() + head, mid + 3)}));
    painter.drawPolygon(
        QPolygonF({QPointF(r.right(), mid), QPointF(r.right() - head, mid - 3), QPointF(r.right() - head, mid + 3)}));
    painter.setPen(accent);
    painter.drawText(QRectF(textLeft, r.top(), textWidth, r.height()), Qt::AlignCenter, text);
    painter.restore();
}

QString millimetres(double value)
{
    return QString::number(qRound64(value)) + QStringLiteral("mm");
}

} // namespace

NewLabelPreviewFit fitNewLabelPreview(const Json &settings)
{
    NewLabelPreviewFit fit;
    fit.widthMm = numberOr(settings, "width", 40);
    fit.heightMm = numberOr(settings, "height", 30);
    // The fraction is cut off before the clamp, so 2.9 columns count as 2, while 0 gives 1 and 25
    // gives 10.
    fit.columns = int(std::clamp<std::int64_t>(std::int64_t(numberOr(settings, "columns", 1)), 1, 10));
    fit.spacingMm = std::int64_t(numberOr(settings, "columnSpacing", 2));

    // A zero height cannot be divided by, so the width alone serves as the ratio: 40 × 0 gives 40,
    // a box 260 × 6.5, which the floor below raises to 8.
    const double aspect = fit.heightMm == 0 ? fit.widthMm : fit.widthMm / fit.heightMm;
    fit.columnWidth = fitWidth;
    fit.columnHeight = fitWidth / aspect;
    // A box too tall at full width is fitted by height instead: 30 × 40 mm would be 346.7 high, so
    // it becomes 210 × 280.
    if (fit.columnHeight > fitHeight) {
        fit.columnHeight = fitHeight;
        fit.columnWidth = fitHeight * aspect;
    }
    // The gap uses the scale of the box, here 260 / 40 = 6.5 pixels per millimetre, so 2 mm become
    // 13.
    fit.gap = fit.widthMm > 0 ? fit.columnWidth / fit.widthMm * double(fit.spacingMm) : 0;
    shrinkToFit(fit);
    // Floors keep a very flat label and the gaps visible; the strip is fitted again after them.
    fit.columnHeight = std::max(fit.columnHeight, 8.0);
    if (fit.columns >= 2)
        fit.gap = std::max(fit.gap, 3.0);
    // Raising the gaps can widen the strip past the limit again: ten default columns reach about
    // 276 pixels and are brought back to 260.
    shrinkToFit(fit);
    const auto shape = settings.find("shape");
    const std::int64_t shapeCode = shape != settings.end() && shape->is_number() ? shape->get<std::int64_t>() : 0;
    // The radius comes last because it depends on the final box size.
    fit.cornerRadius = labelBoxCornerRadius(shapeCode, QSizeF(fit.columnWidth, fit.columnHeight));
    return fit;
}

NewLabelPreview::NewLabelPreview(QWidget *parent) : QWidget(parent), _settings(Json::object())
{
    setObjectName(QStringLiteral("newLabelPreview"));
    _fit = fitNewLabelPreview(_settings);
    connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, this, qOverload<>(&QWidget::update));
}

void NewLabelPreview::setSettings(const Json &settings)
{
    _settings = settings;
    _fit = fitNewLabelPreview(settings);
    update();
}

void NewLabelPreview::paintEvent(QPaintEvent *)
{
    // A background picture is decoded on a worker and drawn once it is ready.
    const LabelPicturesDrawnWhenReady picturesInBackground;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xFFF3F4F6));

    const NewLabelPreviewFit &f = _fit;
    const bool several = f.columns >= 2;
    const double strip = f.columns * f.columnWidth + (several ? (f.columns - 1) * f.gap : 0);
    const double blockHeight = f.columnHeight + (several ? 22 : 0);
    // The marks have minimum lengths, so the number and arrow heads keep their room beside a small
    // box; a box 8 pixels high still gets a mark of 60.
    const double heightMark = std::max(f.columnHeight, 60.0);
    const double widthMark = std::max(f.columnWidth, 70.0);
    const double contentWidth = 14 + 2 + std::max(strip, widthMark);
    const double contentHeight = 18 + std::max(blockHeight, heightMark);
    // The marks count towards the content size, so the sketch is centred together with them: 16
    // pixels on the left for the height mark, 18 on top for the width mark.
    const QPointF origin((width() - contentWidth) / 2, (height() - contentHeight) / 2);

    paintDimension(painter, QRectF(origin + QPointF(0, 18), QSizeF(14, heightMark)), true, millimetres(f.heightMm), 11);
    const QPointF block = origin + QPointF(16, 0);
    paintDimension(painter, QRectF(block, QSizeF(widthMark, 14)), false, millimetres(f.widthMm), 11);

    const QPointF boxes = block + QPointF(0, 18);
    const QSizeF box(f.columnWidth, f.columnHeight);
    for (int column = 0; column < f.columns; ++column) {
        painter.save();
        painter.translate(boxes + QPointF(column * (f.columnWidth + f.gap), 0));
        paintLabelBox(painter, _settings, box);
        // The outline follows the box content so that it lies over it.
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), box), f.cornerRadius, f.cornerRadius);
        painter.restore();
    }
    if (several) {
        // The mark is centred on the first gap and may reach over the boxes beside it: with boxes
        // of 83.9 and a gap of 4.2 it is 48 wide and starts at 83.9 + 2.1 − 24 = 62.
        const double markWidth = std::max(28 + f.gap, 48.0);
        const double left = f.columnWidth + f.gap / 2 - markWidth / 2;
        paintDimension(painter, QRectF(boxes + QPointF(left, f.columnHeight + 6), QSizeF(markWidth, 14)), false,
                       millimetres(double(f.spacingMm)), 10);
    }
}
