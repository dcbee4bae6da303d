/*
 * Shows a row of selectable chips in a scroll area without scroll bars, with a button at each end
 * that scrolls it when the chips do not fit. setTabs rebuilds the chips and setSelected marks one;
 * a click only reports its index through tabTapped, and the owner decides on the selection.
 * Changes of size, range or tabs schedule an overflow check, which shows or hides the buttons.
 * Scrolling updates which of them are enabled.
 */
#include "browser/sticker_tab_strip.h"

#include "forms/form_icons.h"
#include "platform/timer_scheduler.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

namespace {

const QColor selectedBlue(0x18, 0x90, 0xFF);
const QColor idleGrey(0x66, 0x66, 0x66);
const QColor dividerGrey(0xE5, 0xE5, 0xE5);
constexpr int chipTextPixels = 11;
constexpr qreal atEdge = 0.5; // pixels of scroll that still count as the start or the end

} // namespace

StickerTabChip::StickerTabChip(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("stickerTabChip"));
}

void StickerTabChip::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

// The weight follows the selection, so this is the font to paint with; sizeHint sets its own
// weight for measuring.
QFont StickerTabChip::_font() const
{
    QFont font = this->font();
    font.setPixelSize(chipTextPixels);
    font.setWeight(_selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

QSize StickerTabChip::sizeHint() const
{
    // Measured semi-bold, so selecting a chip never moves the others.
    QFont bold = _font();
    bold.setWeight(QFont::DemiBold);
    // The 16 extra pixels leave 8 on each side of the text.
    return {QFontMetrics(bold).horizontalAdvance(text()) + 16, 24};
}

void StickerTabChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = _selected ? selectedBlue : idleGrey;
    QColor fill = colour;
    // The fill is the text colour made faint, a little stronger when selected, so both follow from
    // one colour.
    fill.setAlphaF(_selected ? 0.12 : 0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Two pixels are left free above and below, so a chip 24 high shows a fill 20 high.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), 4, 4);
    painter.setFont(_font());
    painter.setPen(colour);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

StickerTabScrollNudge::StickerTabScrollNudge(bool backward, QWidget *parent)
    : QAbstractButton(parent), _backward(backward)
{
    setFixedSize(nudgeWidth, nudgeHeight);
    setObjectName(backward ? QStringLiteral("stickerNudgeBackward") : QStringLiteral("stickerNudgeForward"));
}

void StickerTabScrollNudge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The divider is on the side facing the chips: the right edge of the backward button, the left
    // edge of the forward one. The half pixel centres the line on a single pixel column.
    const qreal dividerX = _backward ? width() - 0.5 : 0.5;
    painter.setPen(QPen(dividerGrey, 1));
    painter.drawLine(QPointF(dividerX, 6), QPointF(dividerX, height() - 6));
    const QColor colour = isEnabled() ? QColor(0x33, 0x33, 0x33) : QColor(0xC8, 0xC8, 0xC8);
    paintFormIcon(painter, _backward ? FormIcon::ChevronLeft : FormIcon::ChevronRight,
                  QRectF(2, (height() - 16) / 2.0, 16, 16), colour);
}

StickerTabStrip::StickerTabStrip(QWidget *parent)
    : QWidget(parent), _scroll(new QScrollArea(this)), _row(new QWidget),
      _backward(new StickerTabScrollNudge(true, this)), _forward(new StickerTabScrollNudge(false, this)),
      _nudgeMotion(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("stickerTabStrip"));
    setFixedHeight(StickerTabScrollNudge::nudgeHeight + 4);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row must keep its natural width to overflow the view; a resizable one would be fitted to
    // the viewport when it has room.
    _scroll->setWidgetResizable(false);
    // The scroll area takes ownership of the row, which was made without a parent.
    _scroll->setWidget(_row);
    auto *row = new QHBoxLayout(_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(chipSpacing);
    // Keeps the row at exactly its layout's size hint, so its width follows the chips as they are
    // replaced.
    row->setSizeConstraint(QLayout::SetFixedSize);

    auto *strip = new QHBoxLayout(this);
    strip->setContentsMargins(0, 2, 0, 2);
    strip->setSpacing(0);
    strip->addWidget(_backward);
    strip->addWidget(_scroll, 1);
    strip->addWidget(_forward);
    // Both stay hidden until _updateTabOverflow finds that the chips do not fit.
    _backward->hide();
    _forward->hide();

    connect(_backward, &QAbstractButton::clicked, this, [this] { _nudgeTabScroll(true); });
    connect(_forward, &QAbstractButton::clicked, this, [this] { _nudgeTabScroll(false); });
    connect(scrollBar(), &QScrollBar::valueChanged, this, &StickerTabStrip::_onTabScroll);
    // The range changes when the row or the viewport changes width, including when the buttons
    // themselves appear and take room from the scroll area.
    connect(scrollBar(), &QScrollBar::rangeChanged, this, &StickerTabStrip::_scheduleTabOverflowCheck);
    _nudgeMotion->setDuration(nudgeMs);
    _nudgeMotion->setEasingCurve(QEasingCurve::OutCubic);
    connect(_nudgeMotion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { scrollBar()->setValue(qRound(value.toDouble())); });
}

QScrollBar *StickerTabStrip::scrollBar() const
{
    return _scroll->horizontalScrollBar();
}

// Chips are not reused, so any selection is lost with the old ones and the caller has to call
// setSelected afterwards. Each chip reports the index it was made with, which holds because the
// whole row is always replaced together.
void StickerTabStrip::setTabs(const QStringList &texts)
{
    qDeleteAll(_chips);
    _chips.clear();
    for (int index = 0; index < texts.size(); ++index) {
        auto *chip = new StickerTabChip(texts[index], _row);
        connect(chip, &QAbstractButton::clicked, this, [this, index] { Q_EMIT tabTapped(index); });
        _row->layout()->addWidget(chip);
        _chips.append(chip);
    }
    _row->adjustSize();
    _scheduleTabOverflowCheck();
}

// At most one chip ends up selected; an index outside the row leaves none selected.
void StickerTabStrip::setSelected(int index)
{
    for (int i = 0; i < _chips.size(); ++i)
        _chips[i]->setSelected(i == index);
}

void StickerTabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _scheduleTabOverflowCheck();
}

void StickerTabStrip::_scheduleTabOverflowCheck()
{
    // The check goes through the timers because it can show or hide the buttons, which changes the
    // layout, and it is requested from inside resize and range events.
    programTimers().schedule(0, this, [this] { _updateTabOverflow(); });
}

void StickerTabStrip::_updateTabOverflow()
{
    // A range of 0 means that everything fits; from 1 pixel on, the row overflows.
    const bool overflow = scrollBar()->maximum() > atEdge;
    // Visibility is touched only when the answer changes, so a repeated check causes no further
    // layout work.
    if (overflow != _overflow) {
        _overflow = overflow;
        _backward->setVisible(overflow);
        _forward->setVisible(overflow);
    }
    // Needed even without a change of overflow: the range may have grown or shrunk while the
    // scroll value stayed the same, and then no valueChanged arrives.
    _onTabScroll();
}

void StickerTabStrip::_onTabScroll()
{
    const QScrollBar *bar = scrollBar();
    // Each button is disabled once its direction has nothing left: at value 0 of 0 to 100 only the
    // forward one works, at 100 only the backward one.
    _backward->setEnabled(bar->value() > bar->minimum() + atEdge);
    _forward->setEnabled(bar->value() < bar->maximum() - atEdge);
}

void StickerTabStrip::_nudgeTabScroll(bool backward)
{
    const QScrollBar *bar = scrollBar();
    // The step is a share of the visible width, so it grows with the strip.
    const double step = nudgeShare * _scroll->viewport()->width();
    // The target is held within the range, so the motion ends at the edge. From 20, a step of 100
    // backward goes to 0, not -80.
    const double target =
        std::clamp(bar->value() + (backward ? -step : step), double(bar->minimum()), double(bar->maximum()));
    _nudgeMotion->stop();
    // A click during a running motion continues from where the row is now, so it does not jump;
    // the new step is counted from there too.
    _nudgeMotion->setStartValue(double(bar->value()));
    _nudgeMotion->setEndValue(target);
    _nudgeMotion->start();
}
