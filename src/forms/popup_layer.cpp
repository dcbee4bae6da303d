#include "forms/popup_layer.h"

#include "forms/snapshot_fade.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>

PopupLayer *PopupLayer::open(QWidget *anyWidget, Done done, int fadeMs)
{
    auto *layer = new PopupLayer(anyWidget->window(), std::move(done), fadeMs);
    layer->show();
    layer->raise();
    layer->setFocus(Qt::PopupFocusReason);
    layer->_fadeTo(1.0);
    // The opener places the layer's cards after this returns: the fade's picture is taken once it has.
    QMetaObject::invokeMethod(layer, &PopupLayer::_takeFadePicture, Qt::QueuedConnection);
    return layer;
}

PopupLayer *PopupLayer::openLayerOver(const QWidget *anyWidget)
{
    const QList<PopupLayer *> layers = anyWidget->window()->findChildren<PopupLayer *>(Qt::FindDirectChildrenOnly);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!(*it)->isClosing())
            return *it;
    }
    return nullptr;
}

PopupLayer::PopupLayer(QWidget *window, Done done, int fadeMs)
    : QWidget(window), _done(std::move(done)), _fadeMs(fadeMs), _focusBefore(QApplication::focusWidget())
{
    setObjectName(QStringLiteral("popupLayer"));
    setAccessibleName(tr("Dismiss"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

bool PopupLayer::isFading() const
{
    return _fade && _fade->state() == QAbstractAnimation::Running;
}

void PopupLayer::_fadeTo(double opacity)
{
    // A fade that turns back starts where the running one stands.
    const double from = isFading() && _fadeEffect ? _fadeEffect->opacity() : (opacity > 0.0 ? 0.0 : 1.0);
    if (_fade)
        _fade->stop();
    _fadeEffect = new SnapshotFade(this);
    _fadeEffect->setOpacity(from);
    setGraphicsEffect(_fadeEffect);
    if (opacity == 0.0)
        _takeFadePicture();
    _fade = new QPropertyAnimation(_fadeEffect, "opacity", this);
    _fade->setDuration(_fadeMs);
    _fade->setStartValue(from);
    _fade->setEndValue(opacity);
    connect(_fade, &QAbstractAnimation::finished, this, [this, opacity] {
        // Shown for good: the layer's widgets paint themselves again.
        if (opacity > 0.0)
            setGraphicsEffect(nullptr);
    });
    _fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PopupLayer::_takeFadePicture()
{
    if (!_fadeEffect || _fadeEffect->hasPicture())
        return;
    // Cards just added may still wait for their layouts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    _fadeEffect->setEnabled(false);
    const QPixmap picture = grab();
    _fadeEffect->setEnabled(true);
    _fadeEffect->setPicture(picture);
}

void PopupLayer::closeWith(const std::optional<QString> &result)
{
    if (_closing)
        return;
    _closing = true;
    // From now on the fading layer is only a picture: input reaches the window again. The focus leaves
    // the layer as a plain focus change, so an input of the card that held it applies its value.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (_focusBefore)
        _focusBefore->setFocus(Qt::OtherFocusReason);
    else if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    setFocusPolicy(Qt::NoFocus);
    const QList<QWidget *> inside = findChildren<QWidget *>();
    for (QWidget *child : inside)
        child->setFocusPolicy(Qt::NoFocus);
    _fadeTo(0.0);
    connect(_fade, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        this,
        [done = std::move(_done), result] {
            if (done)
                done(result);
        },
        Qt::QueuedConnection);
}

bool PopupLayer::event(QEvent *event)
{
    // Modal: no shortcut of the window behind acts while the layer is open.
    if (event->type() == QEvent::ShortcutOverride && !_closing) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool PopupLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        if (_relayout)
            _relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void PopupLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    closeWith(std::nullopt);
}

void PopupLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeWith(std::nullopt);
        return;
    }
    event->accept();
}

bool PopupLayer::focusNextPrevChild(bool next)
{
    QWidget *from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from))
        from = this;
    for (QWidget *stop = from;;) {
        stop = next ? stop->nextInFocusChain() : stop->previousInFocusChain();
        if (stop == from)
            return true;
        if (stop != this && isAncestorOf(stop) && isTabStop(*stop)) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

bool isTabStop(const QWidget &widget)
{
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy();
}

void keepPressesInside(QWidget *card)
{
    card->setAttribute(Qt::WA_NoMousePropagation);
}
