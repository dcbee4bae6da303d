#pragma once

#include "app/fade_menu.h"
#include "app/title_bar_button.h"

#include <QPointer>

// The title bar's menu button: 46 × 36, grey under the pointer. Its menu holds three placeholder
// entries that do nothing yet.
class DropdownMenuButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit DropdownMenuButton(QWidget *parent = nullptr);

    // The menu that a tap opened, while it is shown.
    FadeMenu *openMenu() const { return _menu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _showMenu();

    QPointer<FadeMenu> _menu;
};
