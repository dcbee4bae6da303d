#include "browser/label_thumbnail_widget.h"

#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"
#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"
#include "model/label_guard.h"
#include "model/label_map.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal roundedMinRadius = 8;
constexpr qreal roundedShare = 0.2;

// What a map that cannot be read shows, as the export shows it.
const QColor unreadableGrey(0xC0, 0xC0, 0xC0, 0xF0);

} // namespace

qreal labelThumbnailCornerRadius(int shape, const QSizeF &box)
{
    if (shape == 1)
        return std::max(roundedMinRadius, roundedShare * std::min(box.width(), box.height()));
    return labelBoxCornerRadius(shape, box);
}

LabelThumbnailPainter::LabelThumbnailPainter(const Json &labelData) : _labelData(labelData)
{
    // Every label key is read before anything is drawn, so a key of the wrong kind leaves no half label.
    std::optional<Plan> plan =
        guardedLabelStep(QStringLiteral("LabelThumbnail"), QStringLiteral("label not drawn"), [&] {
            // The box painter's keys too, so that a damaged one is reported here once, not on every frame.
            labelBackgroundColour(labelData);
            labelBackgroundAlpha(labelData);
            labelBackgroundImagePath(labelData);
            Plan read;
            read.label = QSizeF(labelWidthMm(labelData) * canvasPixelsPerMillimetre,
                                labelHeightMm(labelData) * canvasPixelsPerMillimetre);
            read.quarterTurns = labelViewRotationQuarterTurns(labelData);
            read.cornerRadius = labelThumbnailCornerRadius(labelShape(labelData), read.label);
            read.contentScale = labelElementContentScale(labelData);
            read.placements = placeLabelElements(labelData, LabelColumnsDrawn::FirstLabel);
            return read;
        });
    _plan = std::move(plan);
}

void LabelThumbnailPainter::paint(QPainter &painter, const QSizeF &box) const
{
    painter.save();
    painter.setClipRect(QRectF(QPointF(), box), Qt::IntersectClip);
    if (!_plan || _plan->label.isEmpty()) {
        if (!_plan)
            painter.fillRect(QRectF(QPointF(), box), unreadableGrey);
        painter.restore();
        return;
    }
    const Plan &plan = *_plan;
    const QSizeF turned = plan.quarterTurns % 2 ? plan.label.transposed() : plan.label;
    const qreal scale = std::min(box.width() / turned.width(), box.height() / turned.height());
    painter.translate(box.width() / 2, box.height() / 2);
    painter.scale(scale, scale);
    painter.rotate(90.0 * plan.quarterTurns);
    painter.translate(-plan.label.width() / 2, -plan.label.height() / 2);

    if (paintLabelBox(painter, _labelData, plan.label, plan.cornerRadius)) {
        // The elements scale about the label's centre and are cut at its rectangle, not at its corners.
        forEachPlacedElement(
            painter, QRectF(QPointF(), plan.label), plan.contentScale, plan.placements,
            [](QPainter &at, const Json &element) { paintLabelElement(at, element, ElementPaintOptions()); });
    }
    painter.restore();
}

LabelThumbnailWidget::LabelThumbnailWidget(Json labelData, qreal fallbackSize, std::optional<qreal> boxWidth,
                                           std::optional<qreal> boxHeight, QWidget *parent)
    : QWidget(parent), _labelData(std::move(labelData)),
      _box(qRound(boxWidth.value_or(fallbackSize)), qRound(boxHeight.value_or(fallbackSize))), _painter(_labelData)
{
    setObjectName(QStringLiteral("labelThumbnail"));
    setMaximumSize(_box);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    resize(_box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its pictures are made in the background and drawn once ready.
    connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, this, qOverload<>(&QWidget::update));
}

void LabelThumbnailWidget::paintEvent(QPaintEvent *)
{
    const LabelPicturesDrawnWhenReady picturesInBackground;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    _painter.paint(painter, size());
}
