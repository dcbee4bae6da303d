/*
 * Builds modal dialogs from a popup layer, a dimming backdrop and a card supplied by the caller.
 * openDimmedLayer() stacks the three and wires up placing, keys and focus; openCentredDialog()
 * goes through it with a placing function that fits and then centres the card. The remaining
 * functions supply the parts such a card is made of: its size, title, close cross and white
 * background.
 */
#include "forms/dimmed_layer.h"

#include "forms/dialog_keys.h"
#include "forms/form_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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
        // An opacity of 0.5 gives an alpha of qRound(127.5) = 128.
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
        paintFocusFrame(painter, *this, 4);
    }
};

} // namespace

PopupLayer *openDimmedLayer(QWidget *anyWidget, QWidget *card, double dimOpacity, PopupLayer::Done done,
                            std::function<void(PopupLayer *)> place, int fadeMs)
{
    PopupLayer *layer = PopupLayer::open(anyWidget, std::move(done), fadeMs);
    auto *backdrop = new DimBackdrop(layer, dimOpacity);
    // The backdrop has to stay beneath the card, which joins the layer later and so lands on top.
    backdrop->lower();
    backdrop->show();
    // The layer keeps this function for later, so it holds its own copy of `place`.
    layer->setRelayout([layer, backdrop, place] {
        backdrop->setGeometry(layer->rect());
        place(layer);
    });
    backdrop->setGeometry(layer->rect());
    // The card must be a direct child of the layer, because the dialog keys look for the layer as
    // the card's parent.
    card->setParent(layer);
    keepPressesInside(card);
    giveDialogKeys(card);
    // setParent() hides a widget, so the card has to be shown after it.
    card->show();
    place(layer);
    // Focus comes last because the first field is found by position, which needs the card shown
    // and placed.
    focusFirstTextField(card);
    return layer;
}

PopupLayer *openCentredDialog(QWidget *anyWidget, QWidget *card, double dimOpacity, PopupLayer::Done done,
                              FitDialog fit, int fadeMs)
{
    const auto place = [card, fit = std::move(fit)](PopupLayer *layer) {
        const QSize area = layer->area();
        // Fitting runs before the move, since centring reads the card's size.
        if (fit)
            fit(area);
        // In an area of 800 x 600 a card of 400 x 700 lands at x 200 and y 0, not -50.
        card->move((area.width() - card->width()) / 2, std::max(0, (area.height() - card->height()) / 2));
    };
    return openDimmedLayer(anyWidget, card, dimOpacity, std::move(done), place, fadeMs);
}

QSize dialogSizeWithin(QSize area, QSize largest, QSize inset)
{
    // With an inset of 48 x 40, an area of 1000 x 700 leaves 904 x 620, so a largest size of 1200
    // x 600 becomes 904 x 600.
    return largest.boundedTo(area - 2 * inset).expandedTo(QSize(0, 0));
}

QAbstractButton *makeCloseCross(QWidget *parent, int size)
{
    return new CloseCross(parent, size);
}

QLabel *makeDialogTitle(const QString &text, int px)
{
    // The label has no parent yet, so the caller has to give it one or put it in a layout.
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
    // Clipping keeps whatever is painted next out of the rounded corners.
    painter.setClipPath(card);
}
