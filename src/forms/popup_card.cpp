/*
 * Draws the white rounded card and its rows, and turns pointer events on a row into entered, left
 * and clicked signals. The handlers keep the hovered and pressed flags, the owner sets the
 * highlighted one, and paintEvent chooses a single fill from them. A row looks for its card among
 * its parents at each paint, so the highlight follows the card's corners however deep the row is
 * nested.
 */
#include "forms/popup_card.h"

#include "forms/form_icons.h"
#include "forms/popup_layer.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The rounded shape of the card that `row` lies on, in the row's coordinates, so highlights keep its corners.
QPainterPath cardClip(const QWidget *row)
{
    QPainterPath path;
    for (const QWidget *up = row->parentWidget(); up; up = up->parentWidget()) {
        if (const auto *card = qobject_cast<const PopupCard *>(up)) {
            // In the row's coordinates the card's corner is usually negative: for a row 40 px down
            // the card the box starts at y = -40. So only rows that reach a corner of the card are
            // cut by it.
            const QRect box(row->mapFrom(card, QPoint(0, 0)), card->size());
            path.addRoundedRect(box, card->radius(), card->radius());
            return path;
        }
    }
    // With no card among the parents the highlight stays a plain rectangle.
    path.addRect(row->rect());
    return path;
}

} // namespace

PopupCard::PopupCard(QWidget *parent, int radius) : QWidget(parent), _radius(radius)
{
    keepPressesInside(this);
    setGraphicsEffect(makeShadow(this));
}

QGraphicsEffect *PopupCard::makeShadow(QObject *parent)
{
    auto *shadow = new QGraphicsDropShadowEffect(parent);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 66));
    return shadow;
}

void PopupCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), _radius, _radius);
}

PopupRow::PopupRow(const QString &text, const Look &look, QWidget *parent) : QWidget(parent), _text(text), _look(look)
{
    setAttribute(Qt::WA_Hover);
    QFont font = this->font();
    font.setPixelSize(look.textPx);
    setFont(font);
}

void PopupRow::setIcon(const QIcon &icon)
{
    _icon = icon;
    update();
}

void PopupRow::setChild(QWidget *child)
{
    // Call this once per row, since a widget takes only one layout. The row's text should be
    // empty, because paintEvent draws any text whether or not there is a child.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(_look.leftPadding, 0, _look.leftPadding, 0);
    layout->addWidget(child, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
    // Presses and releases over the child go to the row, which would otherwise miss clicks on it.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PopupRow::setHighlighted(bool highlighted)
{
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    update();
}

void PopupRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(cardClip(this));
    if (_pressed)
        painter.fillRect(rect(), _look.pressed);
    else if ((_hovered && _hoverShown) || _highlighted)
        painter.fillRect(rect(), _look.hover);
    int x = _look.leftPadding;
    if (!_icon.isNull()) {
        _icon.paint(&painter, QRect(x, (height() - 18) / 2, 18, 18));
        x += 18 + 8;
    }
    // For a 200 px wide row with padding 16, an icon and a chevron, x is 16 + 26 = 42 and right is
    // 200 - 16 - 18 = 166, so the text is elided to 124 px.
    const int right = width() - _look.leftPadding - (_look.chevron ? 18 : 0);
    if (!_text.isEmpty()) {
        painter.setPen(_look.textColour);
        const QRect box(x, 0, right - x, height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(_text, Qt::ElideRight, box.width()));
    }
    if (_look.chevron)
        paintFormIcon(painter, FormIcon::ChevronRight, QRectF(right, (height() - 18) / 2.0, 18, 18),
                      QColor(0xFF757575));
}

void PopupRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    _hovered = true;
    update();
    Q_EMIT entered();
}

void PopupRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    _hovered = false;
    // A release that comes after this finds no press and emits no click.
    _pressed = false;
    update();
    Q_EMIT left();
}

void PopupRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _pressed = true;
    update();
}

void PopupRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of any button ends the press, but only a left release inside the row clicks. The
    // signal goes out last, when the row's own state is settled.
    const bool wasPressed = std::exchange(_pressed, false);
    update();
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
