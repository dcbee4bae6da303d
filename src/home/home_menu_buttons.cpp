/*
 * Paints the two kinds of button in the home menu, which share one helper for the icon and the
 * text beside it. The action button's look is fixed at construction, while the entry paints a
 * background colour that its animation moves between white and the selected tint. Both draw the
 * focus frame last, over their content.
 */
#include "home/home_menu_buttons.h"

#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

const QColor accent(brand::blue);
const QColor selectedEntry(0xFFEFF7FF);

void paintIconAndText(QPainter &painter, const QRect &box, HomeIcon icon, const QString &text, const QColor &colour,
                      bool centred)
{
    QFont font = painter.font();
    font.setPixelSize(20);
    painter.setFont(font);
    const int gap = 8;
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    // Icon, gap and text are centred as one group: in a box 186 wide, a text of 60 leaves (186 -
    // 22 - 8 - 60) / 2 = 48 on either side. Menu entries start at 16 instead, so their icons line
    // up.
    const int left = centred ? box.left() + (box.width() - 22 - gap - textWidth) / 2 : box.left() + 16;
    paintHomeIcon(painter, icon, QRectF(left, box.center().y() - 10.5, 22, 22), colour);
    painter.setPen(colour);
    painter.drawText(QRect(left + 22 + gap, box.top(), box.right() - left - 22 - gap, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace

HomeActionButton::HomeActionButton(bool filled, HomeIcon icon, const QString &text, QWidget *parent)
    : QAbstractButton(parent), _filled(filled), _icon(icon)
{
    setText(text);
    setFixedSize(186, 42);
    setCursor(Qt::PointingHandCursor);
}

void HomeActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(_filled ? Qt::NoPen : QPen(accent, 1));
    painter.setBrush(_filled ? accent : QColor(Qt::white));
    // The half pixel inset puts the 1 pixel border on pixel centres, inside the widget, so it
    // isn't cut off or blurred.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    paintIconAndText(painter, rect(), _icon, text(), _filled ? QColor(Qt::white) : accent, true);
    paintFocusFrame(painter, *this, 6);
}

HomeMenuEntry::HomeMenuEntry(int index, HomeIcon icon, const QString &text, QWidget *parent)
    : QAbstractButton(parent), _index(index), _icon(icon), _background(Qt::white), _fade(new QVariantAnimation(this))
{
    setText(text);
    setFixedSize(200, 42);
    setCursor(Qt::PointingHandCursor);
    _fade->setDuration(200);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _background = value.value<QColor>();
        update();
    });
}

void HomeMenuEntry::setSelected(bool selected, bool animated)
{
    const QColor target = selected ? selectedEntry : QColor(Qt::white);
    _fade->stop();
    // An entry already in its target colour needs no animation. On each selection this holds for
    // entries that were white and stay so.
    if (!animated || target == _background) {
        _background = target;
        update();
        return;
    }
    // The fade starts from the colour now on screen, so a selection reversed halfway turns back
    // without a jump.
    _fade->setStartValue(_background);
    _fade->setEndValue(target);
    _fade->start();
}

void HomeMenuEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_background);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    paintIconAndText(painter, rect(), _icon, text(), QColor(brand::text), false);
    paintFocusFrame(painter, *this, 6);
}
