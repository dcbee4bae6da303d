/*
 * Draws the menu button and, on a click, opens a popup that lines up with its right edge. The
 * entries share one translated text with their number filled in, and the opened menu is kept in
 * _menu, from which openMenu() answers.
 */
#include "app/dropdown_menu_button.h"

#include "app/title_bar_icons.h"
#include "forms/fade_menu.h"
#include "platform/translations.h"

#include <QPainter>

namespace {

constexpr int menuWidth = 180;
constexpr int menuRowHeight = 44;

} // namespace

DropdownMenuButton::DropdownMenuButton(QWidget *parent) : TitleBarButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &DropdownMenuButton::_showMenu);
}

void DropdownMenuButton::_showMenu()
{
    QList<FadeMenuItem> items;
    for (const QString &n : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        items.append({n, trKey(QStringLiteral("placeholder_menu_item"), {{QStringLiteral("n"), n}})});
    // Under the button's bottom edge, ending at its right edge.
    const QPoint anchor = mapTo(window(), QPoint(width() - menuWidth, height()));
    // No entry does anything yet.
    _menu = FadeMenu::show(
        this, items, anchor, [](const std::optional<QString> &) {}, menuRowHeight, menuWidth);
}

void DropdownMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (underMouse())
        painter.fillRect(rect(), hoverColour());
    // Centres an 18 × 18 square: in a 46 × 36 button its top-left corner is at (14, 9).
    const QRectF box(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
    paintTitleBarIcon(painter, TitleBarIcon::Menu, box, titleBarIconColour());
}
