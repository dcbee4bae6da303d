#pragma once

#include <QPoint>
#include <QWidget>

// A part of the title bar by which the window is dragged. A press that moves farther than the drag
// distance moves the window; a press released without moving is a tap, and a second quick press a
// double tap.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    virtual void tapped(QPoint) {}
    virtual void doubleTapped() {}

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPoint _pressGlobal;
    QPoint _windowAtPress;
    bool _pressed = false;
    bool _dragging = false;
    bool _systemMove = false;
};

// The window manager's maximise toggle that the gutter and the maximise button share.
void toggleMaximised(QWidget *window);
