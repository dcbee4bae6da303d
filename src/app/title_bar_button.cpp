#include "app/title_bar_button.h"

TitleBarButton::TitleBarButton(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(46, 36);
    setFocusPolicy(Qt::NoFocus);
    // Qt repaints a hover widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}
