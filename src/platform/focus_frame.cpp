#include "platform/focus_frame.h"

#include "platform/brand_palette.h"

#include <QAbstractButton>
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

// The ring over a widget whose children cover it (a scroll area's viewport and bars, a field's box) or whose look
// draws none: a child above them, as large as the widget, shown while the holder has the focus.
class FocusRingOverlay : public QWidget {
public:
    FocusRingOverlay(QWidget &shown, QWidget &holder, qreal radius)
        : QWidget(&shown), _shown(shown), _holder(holder), _radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        holder.installEventFilter(this);
        if (&shown != &holder)
            shown.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &_holder && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            setGeometry(_shown.rect());
            setVisible(event->type() == QEvent::FocusIn);
            raise();
        } else if (watched == &_shown && event->type() == QEvent::Resize) {
            setGeometry(_shown.rect());
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), _radius);
    }

private:
    QWidget &_shown;
    QWidget &_holder;
    qreal _radius;
};

} // namespace

void showFocusRingOf(QWidget &shown, qreal radius, QWidget *holder)
{
    new FocusRingOverlay(shown, holder ? *holder : shown, radius);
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
