#include "app/window_options.h"

#include <QScreen>
#include <QWidget>

namespace {

constexpr QSize windowSize(1280, 800);

} // namespace

void applyWindowOptions(QWidget &window)
{
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setWindowState(Qt::WindowNoState);
    window.resize(windowSize);
    if (const QScreen *screen = window.screen()) {
        QRect frame(QPoint(), windowSize);
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.setMinimumSize(windowSize);
    window.setAutoFillBackground(true);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, QColor(255, 255, 255, 255));
    window.setPalette(white);
}

void showMainWindow(QWidget &window)
{
    applyWindowOptions(window);
    window.show();
    window.activateWindow();
    window.setFocus(Qt::ActiveWindowFocusReason);
}

void bringToFront(QWidget &window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
