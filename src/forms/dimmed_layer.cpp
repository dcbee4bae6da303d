#include "forms/dimmed_layer.h"

#include "forms/form_icons.h"
#include "platform/brand_palette.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the dim over the window; presses pass through it to the layer, which closes on them.
class DimBackdrop : public QWidget {
public:
    DimBackdrop(QWidget *parent, double opacity) : QWidget(parent), _opacity(opacity)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, qRound(255 * _opacity)));
    }

private:
    double _opacity;
};

class CloseCross : public QAbstractButton {
public:
    CloseCross(QWidget *parent, int size) : QAbstractButton(parent)
    {
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("close"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFormIcon(painter, FormIcon::Close, rect(),
                      underMouse() ? QColor(brand::text) : QColor(brand::textSecondary));
    }
};

} // namespace

PopupLayer *openDimmedLayer(QWidget *anyWidget, QWidget *card, double dimOpacity, PopupLayer::Done done,
                            std::function<void(PopupLayer *)> place, int fadeMs)
{
    PopupLayer *layer = PopupLayer::open(anyWidget, std::move(done), fadeMs);
    auto *backdrop = new DimBackdrop(layer, dimOpacity);
    backdrop->lower();
    backdrop->show();
    layer->setRelayout([layer, backdrop, place] {
        backdrop->setGeometry(layer->rect());
        place(layer);
    });
    backdrop->setGeometry(layer->rect());
    card->setParent(layer);
    keepPressesInside(card);
    card->show();
    place(layer);
    return layer;
}

QAbstractButton *makeCloseCross(QWidget *parent, int size)
{
    return new CloseCross(parent, size);
}

QLabel *makeDialogTitle(const QString &text, int px)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(px);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

void paintDialogCard(QPainter &painter, const QWidget *widget, qreal radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(card, Qt::white);
    painter.setClipPath(card);
}
