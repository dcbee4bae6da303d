#pragma once

#include "app/window_drag_area.h"

// The home tile: 180 × 30, white while the home tab is selected, showing the program's mark.
class HomeTile : public WindowDragArea {
    Q_OBJECT
public:
    explicit HomeTile(QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

Q_SIGNALS:
    void selectRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void tapped(QPoint) override { Q_EMIT selectRequested(); }

private:
    bool _selected = false;
};

// The plus after the chips that starts a new label: a 20-pixel icon with 8 pixels of inset.
class AddTabButton : public WindowDragArea {
    Q_OBJECT
public:
    explicit AddTabButton(QWidget *parent = nullptr);

Q_SIGNALS:
    void addRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void tapped(QPoint) override { Q_EMIT addRequested(); }
};

// The empty rest of the title bar: dragging it moves the window, a double tap maximises or restores it.
class TitleBarGutter : public WindowDragArea {
    Q_OBJECT
public:
    using WindowDragArea::WindowDragArea;

protected:
    void doubleTapped() override { toggleMaximised(window()); }
};
