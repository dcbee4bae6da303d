/*
 * Draws one tab's chip and decides whether a tap selects or closes the tab. `layoutFor` is the one
 * source of geometry: painting, tap handling and the area marked for the loading overlay all ask
 * it at the current width, so a tap lands on what is drawn. The marked area is the one copy kept
 * elsewhere, so it must be renewed whenever the width or closability changes.
 */
#include "app/top_bar_item.h"

#include "app/title_bar_icons.h"
#include "platform/loading_overlay.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal iconSize = 16;
constexpr qreal compactBelow = 70;
constexpr qreal titleFrom = 50;
const QColor chipLine(0xE0, 0xE0, 0xE0);
const QColor titleColour(0x0D, 0x0D, 0x0D);

} // namespace

TopBarItem::TopBarItem(QWidget *parent) : WindowDragArea(parent)
{
    setFixedHeight(chipHeight);
}

void TopBarItem::setTab(const QString &title, bool closable, bool selected)
{
    _title = title;
    _closable = closable;
    _selected = selected;
    setToolTip(title);
    // Comes after `_closable` is stored, because the layout reads it.
    _markCloseButton();
    update();
}

void TopBarItem::resizeEvent(QResizeEvent *event)
{
    WindowDragArea::resizeEvent(event);
    _markCloseButton();
}

void TopBarItem::_markCloseButton()
{
    // Rounds outwards to whole pixels, so the marked area covers the whole button; a chip that
    // cannot be closed passes an empty rectangle.
    LoadingOverlay::markClosingArea(this, layoutFor(width()).closeBox.toAlignedRect());
}

// At width 156, closable, the icon spans 10 to 26, the title 32 to 120 and the close box 126 to
// 146.
TopBarItem::Layout TopBarItem::layoutFor(int width) const
{
    Layout layout;
    const qreal w = width;
    layout.compact = w < compactBelow;
    const qreal inset = layout.compact ? 4 : 10;
    const qreal inner = qMax<qreal>(0, w - 2 * inset);
    const qreal middle = chipHeight / 2.0;
    // The icon, a gap of 4 and a 20-pixel button need 40; without the button the icon's 16 are
    // enough.
    if (inner >= (_closable ? 40 : 16)) {
        const qreal gap = layout.compact ? 4 : 6;
        const qreal closeSide = layout.compact ? 16 : 20;
        layout.icon = QRectF(inset, middle - iconSize / 2, iconSize, iconSize);
        qreal x = layout.icon.right();
        const qreal end = w - inset;
        const qreal closeLeft = _closable ? end - closeSide : end;
        if (w >= titleFrom) {
            x += gap;
            const qreal titleRight = _closable ? closeLeft - gap : end;
            layout.title = QRectF(x, 0, qMax<qreal>(0, titleRight - x), chipHeight);
            layout.titlePixelSize = layout.compact ? 12 : 13;
            // The close box is placed one gap after the last part shown, the title here or else
            // the icon.
            x = titleRight;
        }
        if (_closable) {
            x += gap;
            layout.closeBox = QRectF(x, middle - closeSide / 2, closeSide, closeSide);
            layout.closeIconSize = layout.compact ? 12 : 14;
        }
        return layout;
    }
    // Too narrow for the row: icon, gap and close button, scaled down to the inner width.
    const qreal natural = iconSize + 4 + (_closable ? 20 : 0);
    // At width 32, closable, the inner width is 24 and the scale 0.6: the icon is 9.6 wide and the
    // close box runs from 16 to 28, ending exactly at the inset. With no inner width the close box
    // is empty, so it is neither drawn nor tapped.
    const qreal scale = qMin<qreal>(1, inner / natural);
    layout.icon = QRectF(inset, middle - iconSize * scale / 2, iconSize * scale, iconSize * scale);
    if (_closable) {
        const qreal side = 20 * scale;
        layout.closeBox = QRectF(inset + (iconSize + 4) * scale, middle - side / 2, side, side);
        layout.closeIconSize = 14 * scale;
    }
    return layout;
}

void TopBarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 6, 6);
    }
    painter.setPen(QPen(chipLine, 1));
    // Half a pixel in from the edge, the one-pixel line fills the last column instead of
    // straddling the border.
    painter.drawLine(QPointF(box.right() - 0.5, box.top() + 6), QPointF(box.right() - 0.5, box.bottom() - 6));

    const Layout layout = layoutFor(width());
    paintTitleBarIcon(painter, TitleBarIcon::Label, layout.icon, titleBarIconColour());
    if (!layout.title.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(int(layout.titlePixelSize));
        // The shipped label face has one weight, and Qt synthesises bold only from 700 up: at 600 the
        // selected title would look exactly like the others.
        font.setWeight(_selected ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(titleColour);
        // Measured with the font it is drawn in, as the bold title needs more room than the normal
        // one.
        const QString shown = QFontMetricsF(font).elidedText(_title, Qt::ElideRight, layout.title.width());
        painter.drawText(layout.title, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }
    if (!layout.closeBox.isEmpty()) {
        const QPointF c = layout.closeBox.center();
        const qreal s = layout.closeIconSize;
        // The cross is smaller than its box, so the area that takes the tap reaches beyond the
        // drawn lines.
        paintTitleBarIcon(painter, TitleBarIcon::Close, QRectF(c.x() - s / 2, c.y() - s / 2, s, s),
                          titleBarIconColour());
    }
}

// Without a close box the rectangle is null and contains no point, so every tap selects.
void TopBarItem::tapped(QPoint position)
{
    // The close button only closes; it does not select first.
    if (layoutFor(width()).closeBox.contains(position))
        Q_EMIT closeRequested();
    else
        Q_EMIT selectRequested();
}
