/*
 * Provides the minimise, maximise and close buttons and keeps the maximise icon true to the
 * window's state. Clicks act on whatever top-level window holds the buttons at that moment. The
 * icon is not changed by the click itself: an event filter on the window reports state changes, so
 * those made by other means are followed too.
 */
#include "app/window_buttons.h"

#include "app/window_drag_area.h"
#include "platform/loading_overlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

WindowButton::WindowButton(TitleBarIcon icon, bool isClose, QWidget *parent)
    : TitleBarButton(parent), _icon(icon), _isClose(isClose)
{
}

void WindowButton::setIcon(TitleBarIcon icon)
{
    _icon = icon;
    update();
}

void WindowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor iconColour = titleBarIconColour();
    if (underMouse()) {
        // Hover is read at paint time and not stored; the repaint on entering and leaving comes
        // from the base class.
        painter.fillRect(rect(), _isClose ? QColor(Qt::red) : hoverColour());
        if (_isClose)
            iconColour = Qt::white;
    }
    // Centres the 16-pixel icon: in a 46 × 36 button it starts at (15, 10).
    const QRectF box(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16);
    paintTitleBarIcon(painter, _icon, box, iconColour);
}

WindowControlButtons::WindowControlButtons(QWidget *parent) : QWidget(parent)
{
    auto *minimise = new WindowButton(TitleBarIcon::Minimise, false, this);
    _maximise = new WindowButton(TitleBarIcon::Maximise, false, this);
    auto *close = new WindowButton(TitleBarIcon::Close, true, this);
    minimise->setObjectName(QStringLiteral("minimiseButton"));
    _maximise->setObjectName(QStringLiteral("maximiseButton"));
    close->setObjectName(QStringLiteral("closeButton"));
    // Closing waits for a running save, under its loading overlay too.
    LoadingOverlay::markClosing(close);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(minimise);
    row->addWidget(_maximise);
    row->addWidget(close);
    connect(minimise, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    connect(_maximise, &QAbstractButton::clicked, this, [this] { toggleMaximised(window()); });
    // Closing the main window ends the program; nothing is saved or asked.
    connect(close, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

// The top-level window can differ from the one at construction, so the filter is installed on
// showing, and moved when the buttons turn up in another window. The icon is refreshed even if the
// window is the same.
void WindowControlButtons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_watchedWindow != window()) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    _followWindowState();
}

bool WindowControlButtons::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: the base class returns false, so the window still handles it.
    if (watched == _watchedWindow && event->type() == QEvent::WindowStateChange)
        _followWindowState();
    return QWidget::eventFilter(watched, event);
}

void WindowControlButtons::_followWindowState()
{
    // The icon shows what the next click does, not the present state.
    _maximise->setIcon(window()->isMaximized() ? TitleBarIcon::Restore : TitleBarIcon::Maximise);
}
