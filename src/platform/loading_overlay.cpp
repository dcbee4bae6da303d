#include "platform/loading_overlay.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

LoadingOverlay *LoadingOverlay::showOver(QWidget *anyWidget, const QString &message)
{
    auto *overlay = new LoadingOverlay(anyWidget->window(), message);
    overlay->open();
    return overlay;
}

LoadingOverlay::LoadingOverlay(QWidget *window, const QString &message)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(window->geometry());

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
    hide();
    deleteLater();
}

void LoadingOverlay::reject() {}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 100));
}

DelayedLoadingOverlay::DelayedLoadingOverlay(QWidget *anyWidget)
{
    if (!anyWidget)
        return;
    QWidget *window = anyWidget->window();
    _ticket = programTimers().schedule(delayMs, window, [this, window] {
        _ticket = 0;
        if (window->isVisible())
            _overlay = LoadingOverlay::showOver(window);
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
