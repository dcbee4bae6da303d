#pragma once

#include "app/window_drag_area.h"
#include "platform/observation.h"

#include <QHash>
#include <QPointer>

class AddTabButton;
class DropdownMenuButton;
class HomeTile;
class TitleBarGutter;
class TopBarItem;
class WindowControlButtons;

// The program's own title bar, 36 pixels high: the home tile, one chip per label tab, the add button
// and the gutter (all of which drag the window), then the menu button and the window buttons. It
// follows the open tabs.
class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 36;
    static constexpr int chipSlotWidth = 160;

    explicit TopBar(QWidget *parent = nullptr);

    HomeTile *homeTile() const { return _homeTile; }
    AddTabButton *addButton() const { return _addButton; }
    TitleBarGutter *gutter() const { return _gutter; }
    DropdownMenuButton *menuButton() const { return _menuButton; }
    WindowControlButtons *windowButtons() const { return _windowButtons; }
    // The chips in tab order.
    QList<TopBarItem *> chips() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _followTabs();
    void _placeTiles();
    void _addNewLabel();

    class DragRegion;
    DragRegion *_dragRegion;
    HomeTile *_homeTile;
    AddTabButton *_addButton;
    TitleBarGutter *_gutter;
    DropdownMenuButton *_menuButton;
    WindowControlButtons *_windowButtons;
    QHash<QString, QPointer<TopBarItem>> _chipsById;
    QStringList _chipOrder;
    Observation _tabsObservation;
};
