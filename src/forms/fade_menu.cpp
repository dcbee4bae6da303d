/*
 * Builds the popup menus and opens them in a layer. The show functions share one order: open the
 * layer, make the card its child, hand the card to the anchor placement, then show it. The
 * placement object stays with the card and does its work again when the card or the window is
 * resized. In the menus made from items, a click on a final entry ends in closeWith on the layer,
 * which carries the value towards the caller's callback.
 */
#include "forms/fade_menu.h"

#include "forms/fade_anchor.h"
#include "forms/fade_cascade_menu.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "platform/assets.h"
#include "platform/brand_palette.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

const QColor destructiveColour(brand::alertRed);

// Places a card by the anchor rule now and whenever the card or the window changes size.
class AnchorPlacement : public QObject {
public:
    // A child of the card, so it is deleted with the card and placeByAnchor has no pointer to
    // keep.
    AnchorPlacement(PopupLayer *layer, QWidget *card, QPoint anchor)
        : QObject(card), _layer(layer), _card(card), _anchor(anchor)
    {
        card->installEventFilter(this);
        layer->setRelayout([this] { place(); });
        place();
    }

    // In an area 400 px high, a list is asked to fit into 400 - 2 * 8 = 384 px; other cards keep
    // their height and are only moved.
    void place()
    {
        // A list taller than the window scrolls.
        if (auto *list = qobject_cast<PopupList *>(_card))
            list->fitHeight(_layer->area().height() - 2 * popupEdgeMargin);
        _card->move(fadeAnchorPosition(_anchor, _card->size(), _layer->area()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a resize counts: place() moves the card itself, so reacting to moves would call it
        // again from within.
        if (watched == _card && event->type() == QEvent::Resize)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    PopupLayer *_layer;
    QWidget *_card;
    QPoint _anchor;
};

} // namespace

void placeByAnchor(PopupLayer *layer, QWidget *card, QPoint anchor)
{
    new AnchorPlacement(layer, card, anchor);
}

PopupRow *buildFadeMenuRow(const FadeMenuItem &item, int height, const PopupRowLook &baseLook, bool withIcon,
                           QWidget *parent)
{
    PopupRow::Look look = baseLook;
    if (item.destructive)
        look.textColour = destructiveColour;
    auto *row = new PopupRow(item.label, look, parent);
    row->setFixedHeight(height);
    if (withIcon) {
        if (!item.assetIcon.isEmpty())
            row->setIcon(QIcon(assetPath(item.assetIcon)));
        else if (!item.icon.isNull())
            row->setIcon(item.icon);
    }
    return row;
}

QWidget *FadeMenu::buildMenuShell(QWidget *child, int width)
{
    auto *card = new PopupCard;
    card->setObjectName(QStringLiteral("fadeMenuCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    // The width is fixed first, so that adjustSize works out the height for it.
    card->setFixedWidth(width);
    card->adjustSize();
    return card;
}

// The card has no parent yet, so the caller must give it one or delete it. onSelected is called
// without a test and must not be empty.
QWidget *FadeMenu::buildMenuBody(const QList<FadeMenuItem> &items, int itemHeight, int width,
                                 std::function<void(const QString &)> onSelected)
{
    auto *list = new PopupList;
    list->setObjectName(QStringLiteral("fadeMenuCard"));
    for (const FadeMenuItem &item : items) {
        PopupRow *row = buildFadeMenuRow(item, itemHeight, PopupRowLook{}, true, nullptr);
        QObject::connect(row, &PopupRow::clicked, row, [onSelected, value = item.value] { onSelected(value); });
        list->addRow(row);
    }
    list->setFixedWidth(width);
    list->resize(width, list->fullHeight());
    return list;
}

PopupLayer *FadeMenu::show(QWidget *context, const QList<FadeMenuItem> &items, QPoint anchor, Done done, int itemHeight,
                           int width)
{
    PopupLayer *layer = PopupLayer::open(context, std::move(done));
    QWidget *card = buildMenuBody(items, itemHeight, width, [layer](const QString &value) { layer->closeWith(value); });
    // The parent comes first, because a position is relative to it and setParent hides the widget;
    // showing and focusing therefore come last.
    card->setParent(layer);
    placeByAnchor(layer, card, anchor);
    card->show();
    card->setFocus(Qt::PopupFocusReason);
    return layer;
}

PopupLayer *FadeMenu::showCascade(QWidget *context, const QList<FadeMenuItem> &items, QPoint anchor, Done done)
{
    PopupLayer *layer = PopupLayer::open(context, std::move(done));
    auto *shell = new FadeCascadeMenuShell(items, layer);
    placeByAnchor(layer, shell, anchor);
    shell->show();
    return layer;
}

// Takes the panel over: as a child of the layer it is deleted with it. The chosen value is
// dropped, as this callback takes no argument, and the callback may be empty.
PopupLayer *FadeMenu::showWithCustomBody(QWidget *panel, QWidget *context, QPoint anchor, std::function<void()> done)
{
    PopupLayer *layer = PopupLayer::open(context, [done = std::move(done)](const std::optional<QString> &) {
        if (done)
            done();
    });
    keepPressesInside(panel);
    panel->setParent(layer);
    panel->adjustSize();
    placeByAnchor(layer, panel, anchor);
    panel->show();
    return layer;
}
