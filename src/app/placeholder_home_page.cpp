/*
 * Paints an empty page white through the Window colour of its own palette.
 */
#include "app/placeholder_home_page.h"

QBHomePage::QBHomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}
