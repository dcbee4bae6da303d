/*
 * Paints a ruler along one edge of the canvas: a highlighted band, a base line, minor ticks and
 * labelled major ticks. New inputs only schedule a repaint; painting then derives the whole layout
 * from them through RulerScale. Both orientations share the same drawing code by swapping
 * coordinates, except for the labels, which are rotated on the vertical ruler.
 */
#include "canvas/canvas_rulers.h"

#include "canvas/canvas_view_geometry.h"
#include "platform/brand_palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb bandColour = 0xFFD6E8FF;
constexpr QRgb baseLineColour = brand::borderGrey;
constexpr QRgb minorTickColour = 0xFFB0B0B0;
constexpr QRgb majorTickColour = 0xFF666666;
constexpr QRgb labelColour = 0xFF444444;
constexpr double thickness = canvasRulerThickness;

} // namespace

CanvasRuler::CanvasRuler(RulerOrientation orientation, QWidget *parent) : QWidget(parent), _orientation(orientation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasRuler::setInputs(const RulerInputs &inputs)
{
    if (inputs == _inputs)
        return;
    _inputs = inputs;
    update();
}

void CanvasRuler::paintEvent(QPaintEvent *)
{
    const RulerScale scale(_inputs, _orientation);
    const RulerLayout layout = scale.layout();
    const double length = scale.length();
    const bool horizontal = _orientation == RulerOrientation::horizontal;
    // Points given as (along, across), across being 0 at the outer edge and 20 next to the canvas area.
    const auto point = [horizontal](double along, double across) {
        return horizontal ? QPointF(along, across) : QPointF(across, along);
    };

    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (layout.band)
        painter.fillRect(QRectF(point(layout.band->first, 0), point(layout.band->second, thickness)),
                         QColor::fromRgba(bandColour));
    painter.setPen(QPen(QColor::fromRgba(baseLineColour), 1));
    // A 1-pixel pen centred on 19.5 covers exactly 19 to 20, the last row or column before the
    // canvas.
    painter.drawLine(point(0, 19.5), point(length, 19.5));

    painter.setPen(QPen(QColor::fromRgba(minorTickColour), 1));
    for (const double position : layout.minorTicks)
        painter.drawLine(point(position, 16), point(position, thickness));

    QFont font = painter.font();
    font.setPixelSize(9);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (const RulerTick &tick : layout.majorTicks) {
        painter.setPen(QPen(QColor::fromRgba(majorTickColour), 1));
        painter.drawLine(point(tick.position, 12), point(tick.position, thickness));
        const QString text = QString::number(std::llround(tick.value) == 0 ? 0 : std::llround(tick.value));
        const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
        painter.setPen(QColor::fromRgba(labelColour));
        if (horizontal) {
            // Sets the text's bottom on the tick's start at 12: a height of 11 gives top 1, while
            // 14 would give -2 and is held at 0.
            const double top = std::clamp(12 - textSize.height(), 0.0, 12.0);
            painter.drawText(QRectF(tick.position - textSize.width() / 2, top, textSize.width(), textSize.height()),
                             Qt::AlignCenter, text);
        } else {
            painter.save();
            // Centres the text on the tick, 6 being the middle of the 12 pixels the ticks leave
            // free; turned by -90 degrees, it reads upwards.
            painter.translate(6, tick.position);
            painter.rotate(-90);
            painter.drawText(QRectF(-textSize.width() / 2, -textSize.height() / 2, textSize.width(), textSize.height()),
                             Qt::AlignCenter, text);
            painter.restore();
        }
    }
}
