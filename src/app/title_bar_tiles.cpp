/*
 * Sizes and paints the home tile and the add button, leaving the drawing itself to the shared icon
 * and logo painters. Selection is only pushed in through the setter; a tap merely emits a signal.
 */
#include "app/title_bar_tiles.h"

#include "app/title_bar_icons.h"

#include <QPainter>

HomeTile::HomeTile(QWidget *parent) : WindowDragArea(parent)
{
    setFixedSize(180, 30);
}

void HomeTile::setSelected(bool selected)
{
    _selected = selected;
    update();
}

void HomeTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    paintProgramLogo(painter, QRectF(rect()), 14, 24);
}

AddTabButton::AddTabButton(QWidget *parent) : WindowDragArea(parent)
{
    setFixedSize(8 + 20 + 8, 30);
}

void AddTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The icon's offsets centre it in the 36 × 30 button.
    paintTitleBarIcon(painter, TitleBarIcon::Add, QRectF(8, 5, 20, 20), titleBarIconColour());
}
