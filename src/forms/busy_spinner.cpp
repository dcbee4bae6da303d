/*
 * Paints a three-quarter arc that a timer turns by 30 degrees every 40 ms, a full turn in 480 ms,
 * running only between the show and hide events.
 */
#include "forms/busy_spinner.h"
#include "platform/brand_palette.h"

#include <QPainter>
#include <QTimer>

BusySpinner::BusySpinner(int size, int stroke, QWidget *parent, QColor colour)
    : QWidget(parent), _stroke(stroke), _colour(colour.isValid() ? colour : QColor(brand::blue))
{
    setFixedSize(size, size);
    _turn = new QTimer(this);
    _turn->setInterval(40);
    connect(_turn, &QTimer::timeout, this, [this] {
        _angle = (_angle + 30) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_colour, _stroke, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring = QRectF(rect()).adjusted(_stroke, _stroke, -_stroke, -_stroke);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus makes the
    // growing angle turn clockwise.
    painter.drawArc(ring, -_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent *)
{
    _turn->start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    _turn->stop();
}
