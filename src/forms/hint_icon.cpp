/*
 * Draws a small help mark and, once the pointer has rested on it, opens a card with the hint as a
 * child of the icon's window. One timer serves both delays: entering starts the wait, and showing
 * the card starts it again for the card's lifetime. Leaving stops the timer and takes the card
 * down, whichever delay was running.
 */
#include "forms/hint_icon.h"

#include "forms/form_icons.h"
#include "platform/brand_palette.h"
#include "platform/word_breaks.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int edge = 8;

} // namespace

QPoint hintTooltipPosition(const QRect &icon, QSize tip, QSize window)
{
    // QRectF keeps the centre exact: a 14 px icon at (100, 100) has it at 107, where
    // QRect::center() gives 106, so the corner comes out at (114, 114).
    QPoint at = QRectF(icon).center().toPoint() + QPoint(icon.width() / 2, icon.height() / 2);
    if (window.width() <= 0 || window.height() <= 0)
        return at;
    if (at.x() + tip.width() > window.width() - edge)
        at.setX(window.width() - edge - tip.width());
    if (at.y() + tip.height() > window.height() - edge)
        at.setY(at.y() - tip.height());
    // The outer max wins when the tip is larger than the window: its left and top stay 8 px inside
    // and the far side runs over.
    at.setX(std::max(edge, std::min(at.x(), window.width() - edge - tip.width())));
    at.setY(std::max(edge, std::min(at.y(), window.height() - edge - tip.height())));
    return at;
}

HintIcon::HintIcon(const QString &hint, QWidget *parent) : QWidget(parent), _hint(hint)
{
    setFixedSize(14, 14);
    setCursor(Qt::WhatsThisCursor);
}

HintIcon::~HintIcon()
{
    // The card is the window's child and would outlive the icon; the QPointer is null if the
    // window has already deleted it.
    delete _tooltip.data();
}

QLabel *HintIcon::tooltip() const
{
    return _tooltip.data();
}

void HintIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFormIcon(painter, FormIcon::Help, rect(), QColor(brand::mutedGrey));
}

void HintIcon::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    _timer.start(showAfterMs, [this] { _showTooltip(); });
}

void HintIcon::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    _timer.stop();
    _hideTooltip();
}

void HintIcon::_showTooltip()
{
    QWidget *window = this->window();
    _tooltip = new QLabel(window);
    _tooltip->setObjectName(QStringLiteral("hintTooltip"));
    // The card can cover the icon, and taking the pointer there would send the icon a leave event
    // that closes the card.
    _tooltip->setAttribute(Qt::WA_TransparentForMouseEvents);
    _tooltip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWrappedText(_tooltip, _hint);
    _tooltip->setMaximumWidth(280);
    _tooltip->setStyleSheet(QStringLiteral("QLabel#hintTooltip { background: white; border: 1px solid %1;"
                                           " border-radius: 4px; padding: 6px 8px; color: %2; font-size: 12px; }")
                                .arg(brand::css(brand::borderGrey), brand::css(brand::text)));
    auto *shadow = new QGraphicsDropShadowEffect(_tooltip);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    _tooltip->setGraphicsEffect(shadow);
    // The position depends on the card's size, which is settled only after text, maximum width and
    // style sheet are set.
    _tooltip->adjustSize();
    const QRect icon(mapTo(window, QPoint(0, 0)), size());
    _tooltip->move(hintTooltipPosition(icon, _tooltip->size(), window->size()));
    _tooltip->show();
    _tooltip->raise();
    _timer.start(showForMs, [this] { _hideTooltip(); });
}

void HintIcon::_hideTooltip()
{
    if (_tooltip)
        _tooltip->deleteLater();
    _tooltip = nullptr;
}
