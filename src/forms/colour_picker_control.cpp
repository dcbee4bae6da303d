/*
 * Lets the user pick a colour from a saturation and value area, a hue slider and an opacity
 * slider. ColourPickerControl decides the colour, held as four fractions: a child only emits the
 * fraction under the mouse, then the control stores it, hands the values back to all three through
 * _show and emits colourChanged. setColour also ends in _show but emits nothing, so an owner does
 * not hear its own change. Releasing the left button on a child is passed on as dragEnded.
 */
#include "forms/colour_picker_control.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int thumbRadius = 7;
// The track ends this far inside the slider, so the thumb's ring is never cut at either end.
constexpr int trackInset = thumbRadius + 2;

// A white ring with a thin dark one around it, so that the thumb stands out on light and dark
// colours alike.
void paintThumb(QPainter &painter, QPointF centre)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.5));
    painter.drawEllipse(centre, thumbRadius, thumbRadius);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    // This ring reaches 7 + 1.5 + 0.5 = 9 px from the centre, which is just trackInset; a larger
    // ring needs a larger inset.
    painter.drawEllipse(centre, thumbRadius + 1.5, thumbRadius + 1.5);
}

} // namespace

ColourPickerControl::ColourPickerControl(QWidget *parent)
    : QWidget(parent), _area(new ColourSvArea(this)), _hue(new ColourSlider(ColourSlider::Kind::Hue, this)),
      _alpha(new ColourSlider(ColourSlider::Kind::Alpha, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _area->setFixedSize(pickerWidth, areaHeight);
    _hue->setFixedSize(pickerWidth, sliderHeight);
    _alpha->setFixedSize(pickerWidth, sliderHeight);
    layout->addWidget(_area);
    layout->addWidget(_hue);
    layout->addWidget(_alpha);
    connect(_area, &ColourSvArea::picked, this, [this](double s, double v) {
        _s = s;
        _v = v;
        _userChanged();
    });
    connect(_hue, &ColourSlider::moved, this, [this](double h) {
        _h = h;
        _userChanged();
    });
    connect(_alpha, &ColourSlider::moved, this, [this](double a) {
        _a = a;
        _userChanged();
    });
    connect(_area, &ColourSvArea::released, this, &ColourPickerControl::dragEnded);
    connect(_hue, &ColourSlider::released, this, &ColourPickerControl::dragEnded);
    connect(_alpha, &ColourSlider::released, this, &ColourPickerControl::dragEnded);
    _show();
}

void ColourPickerControl::setColour(const QColor &colour)
{
    // Keeps the stored fractions when the very colour shown is set again. Black picked at
    // saturation 0.6 would otherwise come back from the conversion with saturation 0, and the
    // thumb would jump to the left edge.
    if (colour == this->colour())
        return;
    const QColor hsv = colour.toHsv();
    // Qt gives a hue of -1 for greys, which have none; the last hue then stays, and the slider
    // with it.
    if (hsv.hsvHueF() >= 0)
        _h = hsv.hsvHueF();
    _s = hsv.hsvSaturationF();
    _v = hsv.valueF();
    _a = colour.alphaF();
    _show();
}

QColor ColourPickerControl::colour() const
{
    // The conversion to RGB matters to the comparison in setColour: QColor counts an HSV and an
    // RGB colour as different even if they look the same.
    return QColor::fromHsvF(float(_h), float(_s), float(_v), float(_a)).toRgb();
}

void ColourPickerControl::_show()
{
    _area->setValues(_h, _s, _v);
    _hue->setPosition(_h);
    _alpha->setPosition(_a, colour());
}

void ColourPickerControl::_userChanged()
{
    _show();
    Q_EMIT colourChanged(colour());
}

ColourSvArea::ColourSvArea(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
}

void ColourSvArea::setValues(double hue, double saturation, double value)
{
    _hue = hue;
    _saturation = saturation;
    _value = value;
    update();
}

QPointF ColourSvArea::thumbPosition() const
{
    // Value grows upwards while y grows downwards: in an area 100 px high, a value of 0.25 puts
    // the thumb at y = 75. _pickAt does the reverse.
    return {_saturation * width(), (1 - _value) * height()};
}

void ColourSvArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // White to the pure hue across, then clear to black downwards on top of it: the two layers
    // together give each point the colour of its saturation and value.
    QLinearGradient saturation(0, 0, width(), 0);
    saturation.setColorAt(0, Qt::white);
    saturation.setColorAt(1, QColor::fromHsvF(float(_hue), 1, 1));
    painter.fillRect(rect(), saturation);
    QLinearGradient value(0, 0, 0, height());
    value.setColorAt(0, QColor(0, 0, 0, 0));
    value.setColorAt(1, Qt::black);
    painter.fillRect(rect(), value);
    painter.setRenderHint(QPainter::Antialiasing);
    paintThumb(painter, thumbPosition());
}

void ColourSvArea::mousePressEvent(QMouseEvent *event)
{
    _pickAt(event->position());
}

void ColourSvArea::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        _pickAt(event->position());
}

void ColourSvArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released();
}

void ColourSvArea::_pickAt(QPointF position)
{
    // Qt keeps sending moves to the pressed widget when the mouse leaves it, so the position is
    // held to the edges; the max keeps the divisor from being 0.
    const double s = std::clamp(position.x() / std::max(1, width()), 0.0, 1.0);
    const double v = 1 - std::clamp(position.y() / std::max(1, height()), 0.0, 1.0);
    Q_EMIT picked(s, v);
}

ColourSlider::ColourSlider(Kind kind, QWidget *parent) : QWidget(parent), _kind(kind) {}

void ColourSlider::setPosition(double position, const QColor &colour)
{
    _position = position;
    _colour = colour;
    update();
}

QPoint ColourSlider::pointOf(double position) const
{
    // In a slider 220 px wide the track runs from 9 to 211, so position 0.5 lands on 9 + 101 =
    // 110.
    const double usable = width() - 2 * trackInset;
    return QPoint(qRound(trackInset + position * usable), height() / 2);
}

void ColourSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(trackInset, height() / 2.0 - 5, width() - 2 * trackInset, 10);
    QLinearGradient gradient(track.topLeft(), track.topRight());
    if (_kind == Kind::Hue) {
        // Seven stops, a sixth of the hue circle apart; the last is written as hue 0, the red at
        // which the circle closes.
        for (int i = 0; i <= 6; ++i)
            gradient.setColorAt(i / 6.0, QColor::fromHsvF(i == 6 ? 0 : i / 6.0f, 1, 1));
    } else {
        // A chequerboard shows through the transparent end.
        painter.save();
        painter.setClipRect(track);
        for (int x = int(track.left()); x < track.right(); x += 5)
            for (int y = int(track.top()); y < track.bottom(); y += 5)
                if (((x / 5) + (y / 5)) % 2)
                    painter.fillRect(QRect(x, y, 5, 5), QColor(0xCC, 0xCC, 0xCC));
        // Lifts the clip again, which would cut off the thumb, as that is taller than the 10 px
        // track.
        painter.restore();
        // Both ends ignore the colour's present opacity, so the track shows the full range
        // wherever the thumb stands.
        QColor clear = _colour;
        clear.setAlphaF(0);
        QColor opaque = _colour;
        opaque.setAlphaF(1);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(1, opaque);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(track, 5, 5);
    paintThumb(painter, pointOf(_position));
}

void ColourSlider::mousePressEvent(QMouseEvent *event)
{
    _pickAt(event->position().x());
}

void ColourSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        _pickAt(event->position().x());
}

void ColourSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released();
}

void ColourSlider::_pickAt(double x)
{
    const double usable = std::max(1, width() - 2 * trackInset);
    // Undoes pointOf: at 220 px wide, x = 110 gives 0.5, and anything left of 9 gives 0. The thumb
    // itself moves only when the control answers with setPosition.
    Q_EMIT moved(std::clamp((x - trackInset) / usable, 0.0, 1.0));
}
