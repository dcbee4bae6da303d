/*
 * Paints the avatar as a disc filling the widget with the person glyph inset on it; a change of
 * login state only swaps the glyph's colour and repaints.
 */
#include "home/home_avatar.h"

#include "home/home_icons.h"
#include "platform/brand_palette.h"

#include <QPainter>

HomeAvatar::HomeAvatar(int size, bool loggedIn, QWidget *parent) : QWidget(parent), _loggedIn(loggedIn)
{
    setFixedSize(size, size);
}

void HomeAvatar::setLoggedIn(bool loggedIn)
{
    _loggedIn = loggedIn;
    update();
}

void HomeAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFDCEBFD));
    painter.drawEllipse(rect());
    // Insets are given for a 72 pixel avatar: at 36 pixels s is 0.5 and the person gets a 20 by 20
    // box.
    const double s = width() / 72.0;
    paintHomeIcon(painter, HomeIcon::Person, QRectF(rect()).adjusted(16 * s, 14 * s, -16 * s, -18 * s),
                  _loggedIn ? QColor(brand::blue) : QColor(0xFF9AA3AF));
}
