#include "platform/focus_frame.h"

#include "platform/brand_palette.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

void paintFocusRing(QPainter &painter, const QRectF &box, qreal radius)
{
    constexpr qreal ring = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outer = box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setPen(QPen(QColor(brand::blue), ring));
    painter.drawRoundedRect(outer, radius, radius);
    // A white line inside it keeps the ring apart from a control filled with the accent colour.
    const QRectF inner = outer.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(inner, std::max<qreal>(radius - 1.5, 0), std::max<qreal>(radius - 1.5, 0));
    painter.restore();
}

void paintFocusFrame(QPainter &painter, const QWidget &control, qreal radius)
{
    if (control.hasFocus())
        paintFocusRing(painter, QRectF(control.rect()), radius);
}

namespace {

// The ring over a scroll area: the area's viewport and scroll bars cover the area itself, so the ring is a child
// above them, as large as the area, shown while the area has the focus.
class ScrollAreaFocusRing : public QWidget {
public:
    ScrollAreaFocusRing(QAbstractScrollArea &area, qreal radius) : QWidget(&area), _area(area), _radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        area.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &_area && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            setGeometry(_area.rect());
            setVisible(event->type() == QEvent::FocusIn);
            raise();
        } else if (watched == &_area && event->type() == QEvent::Resize) {
            setGeometry(_area.rect());
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), _radius);
    }

private:
    QAbstractScrollArea &_area;
    qreal _radius;
};

} // namespace

void showFocusRingOf(QAbstractScrollArea &area, qreal radius)
{
    new ScrollAreaFocusRing(area, radius);
}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // Item views mark their current row with the same element: theirs stays.
    const bool control = qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QComboBox *>(widget);
    if (element != PE_FrameFocusRect || !control) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Round the whole control, whatever part of it the style meant to mark; the program's buttons round by 6 px.
    painter->save();
    painter->resetTransform();
    painter->setClipping(false);
    paintFocusRing(*painter, QRectF(widget->rect()), 6);
    painter->restore();
}
