/*
 * Turns pointer positions on a horizontal track into values from 0 to 1, and draws the track, the
 * bar and the thumb. A left press reports a value at once, moves report only once they count as a
 * drag, and the release ends the interaction. The stored value changes only through setValue, so
 * the thumb stays where it is until the owner answers the callback. Painting and valueAt use the
 * same thumb inset, which keeps the thumb's centre under the pointer.
 */
#include "forms/pivot_slider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// How far a pressed mouse moves sideways before the press counts as a drag (a precise pointer).
constexpr double dragSlop = 1;
constexpr double dotRadius = 2.2;

} // namespace

void _PivotSliderPainter::paint(QPainter &painter, QSizeF size) const
{
    const double w = size.width();
    const double usable = w - 2 * thumbRadius;
    if (usable <= 0)
        return;
    const double cy = size.height() / 2;
    // At a width of 114 the usable track is 100 px, so the value 0.25 puts the thumb at 25 + 7 =
    // 32. The clamp keeps the thumb on the track for a value outside 0 to 1.
    const double tx = std::clamp(_value * usable + thumbRadius, thumbRadius, w - thumbRadius);
    const double radius = trackHeight / 2;
    const double top = cy - radius;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_inactiveColor);
    painter.drawRoundedRect(QRectF(thumbRadius, top, usable, trackHeight), radius, radius);
    const double pivot = usable / 2 + thumbRadius;
    const double left = std::min(pivot, tx);
    const double right = std::max(pivot, tx);
    // Near 0.5 the two ends meet at the pivot, and the thumb covers so short a bar anyway.
    if (right - left > 1) {
        painter.setBrush(_activeColor);
        painter.drawRoundedRect(QRectF(left, top, right - left, trackHeight), radius, radius);
    }
    // A soft shadow a little below the thumb, as a raised disc casts it.
    for (const auto &[spread, alpha] : {std::pair{1.75, 18}, std::pair{1.0, 30}, std::pair{0.4, 40}}) {
        // The discs go from the widest to the narrowest, so their alphas build up and the shadow
        // darkens towards the thumb.
        painter.setBrush(QColor(0, 0, 0, alpha));
        painter.drawEllipse(QPointF(tx, cy + 0.9), thumbRadius + spread, thumbRadius + spread);
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(tx, cy), thumbRadius, thumbRadius);
    painter.setBrush(_activeColor);
    painter.drawEllipse(QPointF(tx, cy), dotRadius, dotRadius);
    painter.restore();
}

_PivotSlider::_PivotSlider(double value, std::function<void(double)> onChanged, QColor inactiveColor,
                           QColor activeColor, std::function<void()> onDragStart, std::function<void()> onDragEnd,
                           QWidget *parent)
    : QWidget(parent), _value(value), _onChanged(std::move(onChanged)), _inactiveColor(inactiveColor),
      _activeColor(activeColor), _onDragStart(std::move(onDragStart)), _onDragEnd(std::move(onDragEnd))
{
    setFixedHeight(controlHeight);
    // 15 px, one more than the two thumb radii, is the least whole width at which valueAt has a
    // track to divide by.
    setMinimumWidth(int(2 * _PivotSliderPainter::thumbRadius) + 1);
    setCursor(Qt::PointingHandCursor);
}

// Does not call onChanged, so the owner can set the value from inside that callback without a
// loop.
void _PivotSlider::setValue(double value)
{
    if (value == _value)
        return;
    _value = value;
    update();
}

std::optional<double> _PivotSlider::valueAt(double x) const
{
    const double usable = width() - 2 * _PivotSliderPainter::thumbRadius;
    if (usable <= 0)
        return std::nullopt;
    return std::clamp((x - _PivotSliderPainter::thumbRadius) / usable, 0.0, 1.0);
}

void _PivotSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _PivotSliderPainter(_value, _inactiveColor, _activeColor).paint(painter, QSizeF(size()));
}

void _PivotSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || _pressed)
        return;
    _pressed = true;
    _dragging = false;
    _pressX = event->position().x();
    _changeTo(_pressX);
}

void _PivotSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!_pressed)
        return;
    const double x = event->position().x();
    // After a press at x = 40, a move to 41 is still a click and 42 starts the drag. From then on
    // each move reports, even back at 40. The press has already reported its value by the time
    // onDragStart runs.
    if (!_dragging && std::abs(x - _pressX) > dragSlop) {
        _dragging = true;
        if (_onDragStart)
            _onDragStart();
    }
    if (_dragging)
        _changeTo(x);
}

void _PivotSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    _dragging = false;
    if (_onDragEnd)
        _onDragEnd();
}

void _PivotSlider::_changeTo(double x)
{
    const std::optional<double> value = valueAt(x);
    if (value && _onChanged)
        _onChanged(*value);
}
