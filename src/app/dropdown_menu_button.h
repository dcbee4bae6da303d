#pragma once

#include "app/fade_menu.h"

#include <QAbstractButton>
#include <QPointer>

// The title bar's menu button: 46 × 36, grey under the pointer. Its menu holds three placeholder
// entries that do nothing yet.
class DropdownMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DropdownMenuButton(QWidget *parent = nullptr);

    // The menu that a tap opened, while it is shown.
    FadeMenu *openMenu() const { return _menu; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _showMenu();

    bool _hovered = false;
    QPointer<FadeMenu> _menu;
};
