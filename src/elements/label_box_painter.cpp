/*
 * Paints the background of a label: a colour fill, then an optional picture, both held to one
 * rounded outline. The outline's radius comes from the label's shape and size unless the caller
 * gives one.
 */
#include "elements/label_box_painter.h"

#include "elements/label_image_content.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/map_readers.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The share decides up to a shorter side of 40 px, where 0.2 * 40 reaches the maximum of 8.
constexpr qreal roundedShare = 0.2;
constexpr qreal roundedMaxRadius = 8;

} // namespace

QColor labelBackgroundColor(const QString &text, double alpha)
{
    // A default QColor is invalid, so as the fallback it tells unreadable text from a real colour.
    const QColor invalid;
    QColor colour = parseColourText(text, invalid);
    if (!colour.isValid())
        return Qt::white;
    // Opacity is 0..1 by the format; a value outside cannot be shown and is held to that range.
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

qreal labelBoxCornerRadius(std::int64_t shape, const QSizeF &box)
{
    // For a 50 x 30 box the shorter side is 30: shape 1 gives 6, shape 2 gives 15.
    const qreal shorter = std::min(box.width(), box.height());
    if (shape == 1)
        return std::min(roundedShare * shorter, roundedMaxRadius);
    if (shape == 2)
        return shorter / 2; // the largest radius that fits: the short sides become half circles
    return 0;
}

bool paintLabelBox(QPainter &painter, const Json &label, const QSizeF &box, std::optional<qreal> cornerRadius)
{
    return guardedLabelStep(QStringLiteral("LabelBoxPaint"), QStringLiteral("label box not drawn"), [&] {
        const QColor colour =
            labelBackgroundColor(readText(label, "bgColor", QStringLiteral("ffffff")), labelBackgroundAlpha(label));
        // A negative radius is raised to 0, which draws square corners.
        const qreal radius = std::max<qreal>(0, cornerRadius.value_or(labelBoxCornerRadius(labelShape(label), box)));
        const std::optional<QString> picture = labelBackgroundImagePath(label);
        const QRectF rect(QPointF(0, 0), box);
        QPainterPath outline;
        outline.addRoundedRect(rect, radius, radius);

        // The label's keys are all read before this save, so a key of the wrong kind leaves the
        // painter untouched.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, colour);
        if (picture) {
            // Intersecting keeps any clip the caller has set; the restore below takes this one off
            // again.
            painter.setClipPath(outline, Qt::IntersectClip);
            paintLabelImageContent(painter, rect, LabelImageFit::Contain, *picture);
        }
        painter.restore();
    });
}
