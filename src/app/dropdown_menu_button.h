#pragma once

#include "app/title_bar_button.h"
#include "forms/popup_layer.h"

#include <QPointer>

// The title bar's menu button: 46 × 36, grey under the pointer. Its menu holds three placeholder
// entries that do nothing yet.
class DropdownMenuButton : public TitleBarButton {
    Q_OBJECT
public:
    explicit DropdownMenuButton(QWidget *parent = nullptr);

    // The menu that a tap opened, until it begins closing.
    PopupLayer *openMenu() const { return _menu && !_menu->isClosing() ? _menu.data() : nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _showMenu();

    QPointer<PopupLayer> _menu;
};
