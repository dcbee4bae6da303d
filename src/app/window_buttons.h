#pragma once

#include "app/title_bar_button.h"
#include "app/title_bar_icons.h"

#include <QWidget>

// A 46 × 36 title bar button with a 16-pixel icon; grey under the pointer, red with a white icon for
// the close button.
class WindowButton : public TitleBarButton {
    Q_OBJECT
public:
    WindowButton(TitleBarIcon icon, bool isClose, QWidget *parent = nullptr);
    void setIcon(TitleBarIcon icon);
    TitleBarIcon titleBarIcon() const { return _icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TitleBarIcon _icon;
    bool _isClose;
};

// Minimise, maximise or restore (its icon follows the window's state) and close.
class WindowControlButtons : public QWidget {
    Q_OBJECT
public:
    explicit WindowControlButtons(QWidget *parent = nullptr);

    WindowButton *maximiseButton() const { return _maximise; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _followWindowState();

    WindowButton *_maximise;
    QWidget *_watchedWindow = nullptr;
};
