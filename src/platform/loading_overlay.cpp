#include "platform/loading_overlay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QRegion>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <utility>

namespace {

// The property of a widget that closes something: true for the whole widget, or the rectangle of it that does.
const char closingProperty[] = "qembraClosingArea";

} // namespace

LoadingOverlay *LoadingOverlay::showOver(QWidget *anyWidget, const QString &message, OverlayClosing closing)
{
    auto *overlay = new LoadingOverlay(anyWidget->window(), message, closing);
    overlay->show();
    overlay->raise();
    overlay->setFocus(Qt::OtherFocusReason);
    return overlay;
}

void LoadingOverlay::markClosing(QWidget *widget)
{
    widget->setProperty(closingProperty, true);
}

void LoadingOverlay::markClosingArea(QWidget *widget, const QRect &area)
{
    widget->setProperty(closingProperty, area);
}

LoadingOverlay::LoadingOverlay(QWidget *window, const QString &message, OverlayClosing closing)
    : QWidget(window), _closingLive(closing == OverlayClosing::live)
{
    setGeometry(window->rect());
    setFocusPolicy(Qt::StrongFocus);
    // Keys reach the window before any widget in it (the window's shortcuts read them there): while shown, none
    // gets past the overlay. The window's resizes come the same way. Installed once the event that showed the overlay
    // is done: that event may be passing through the application's filters (a shortcut), whose list must not
    // change under it.
    QMetaObject::invokeMethod(
        this, [this] { QCoreApplication::instance()->installEventFilter(this); }, Qt::QueuedConnection);

    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("loadingBox"));
    box->setStyleSheet(QStringLiteral("QWidget#loadingBox { background-color: white; border-radius: 10px; }"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(24, 20, 24, 20);
    auto *spinner = new QProgressBar(box);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    boxLayout->addWidget(spinner);
    if (!message.isEmpty())
        boxLayout->addWidget(new QLabel(message, box), 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 0, Qt::AlignCenter);
}

void LoadingOverlay::finish()
{
    QCoreApplication::instance()->removeEventFilter(this);
    hide();
    deleteLater();
}

void LoadingOverlay::_uncoverClosing()
{
    QRegion live;
    QWidget *window = parentWidget();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QVariant marked = widget->property(closingProperty);
        if (!marked.isValid() || !widget->isVisible())
            continue;
        const QRect area = marked.typeId() == QMetaType::QRect ? marked.toRect() : widget->rect();
        if (!area.isEmpty())
            live += QRect(widget->mapTo(window, area.topLeft()), area.size());
    }
    if (live.isEmpty())
        clearMask();
    else
        setMask(QRegion(rect()) - live);
}

void LoadingOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_closingLive)
        _uncoverClosing();
}

bool LoadingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *window = parentWidget();
    if (watched == window && event->type() == QEvent::Resize)
        setGeometry(window->rect());
    const QEvent::Type type = event->type();
    // A closing button that moved, came or went (a tab closed, the window resized) is uncovered where it is now.
    const bool placed = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide
                        || type == QEvent::DynamicPropertyChange;
    if (placed && _closingLive && !_uncoverQueued && isVisible() && watched != this && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == window) {
        // Once for all the widgets a layout moves at a time.
        _uncoverQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                _uncoverQueued = false;
                _uncoverClosing();
            },
            Qt::QueuedConnection);
    }
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    return key && isVisible() && window && watched == window->windowHandle();
}

void LoadingOverlay::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 100));
}

void LoadingOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LoadingOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

DelayedLoadingOverlay::DelayedLoadingOverlay(QWidget *anyWidget, OverlayClosing closing)
{
    if (!anyWidget)
        return;
    QWidget *window = anyWidget->window();
    _ticket = programTimers().schedule(delayMs, window, [this, window, closing] {
        _ticket = 0;
        if (window->isVisible())
            _overlay = LoadingOverlay::showOver(window, {}, closing);
    });
}

void DelayedLoadingOverlay::finish()
{
    if (_ticket)
        programTimers().cancel(std::exchange(_ticket, 0));
    if (LoadingOverlay *overlay = _overlay.data()) {
        _overlay.clear();
        overlay->finish();
    }
}
