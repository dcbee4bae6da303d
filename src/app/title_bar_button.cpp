#include "app/title_bar_button.h"

TitleBarButton::TitleBarButton(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(46, 36);
    setFocusPolicy(Qt::NoFocus);
}

void TitleBarButton::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TitleBarButton::leaveEvent(QEvent *event)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
