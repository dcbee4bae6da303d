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
    // On a screen smaller than the window, the window takes the screen: a window beyond its edges hides
    // controls that nothing can bring back.
    QSize size = windowSize;
    if (const QScreen *screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    window.resize(size);
    if (const QScreen *screen = window.screen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.setMinimumSize(size);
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
