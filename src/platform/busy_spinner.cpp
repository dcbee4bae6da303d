/*
 * A looping animation holds the angle and requests a repaint at each change; painting reads the
 * angle back, and showing or hiding the widget starts or stops the animation.
 */
#include "platform/busy_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

BusySpinner::BusySpinner(int size, QColor colour, QWidget *parent)
    : QWidget(parent), _size(size), _colour(colour), _turn(new QVariantAnimation(this))
{
    setMinimumSize(size, size);
    _turn->setStartValue(0.0);
    _turn->setEndValue(360.0);
    _turn->setDuration(900);
    _turn->setLoopCount(-1);
    connect(_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = qMax(2.0, _size / 10.0);
    // Inset by half the pen, so the stroke stays within the square: size 40 gives pen 4 and a box
    // 36 wide.
    const QRectF box(QPointF((width() - _size) / 2.0 + pen / 2, (height() - _size) / 2.0 + pen / 2),
                     QSizeF(_size - pen, _size - pen));
    painter.setPen(QPen(_colour, pen, Qt::SolidLine, Qt::RoundCap));
    // Sixteenths of a degree, negative for clockwise: 90 degrees gives -1440.
    const int start = int(-_turn->currentValue().toDouble() * 16);
    painter.drawArc(box, start, 270 * 16);
}

// Turns only while on screen.
void BusySpinner::showEvent(QShowEvent *)
{
    _turn->start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    _turn->stop();
}
