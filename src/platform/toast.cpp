#include "platform/toast.h"

#include "platform/timer_scheduler.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

Toast *Toast::showOver(QWidget *anyWidget, const QString &message, std::chrono::milliseconds visibleFor)
{
    QWidget *window = anyWidget->window();
    for (Toast *shown : window->findChildren<Toast *>(Qt::FindDirectChildrenOnly))
        delete shown;
    auto *toast = new Toast(window, message);
    toast->placeIn(window);
    toast->show();
    toast->raise();
    programTimers().schedule(int(visibleFor.count()), toast, [toast] { toast->fadeAway(); });
    return toast;
}

Toast::Toast(QWidget *window, const QString &message) : QLabel(message, window)
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("QLabel#toast { background-color: black; color: white; border-radius: 8px; padding: 10px 18px;"
                       " font-size: 14px; }"));
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

void Toast::placeIn(const QWidget *window)
{
    setMaximumWidth(qMax(120, window->width() * 3 / 5));
    adjustSize();
    move((window->width() - width()) / 2, (window->height() - height()) / 2);
}

void Toast::fadeAway()
{
    auto *fade = new QPropertyAnimation(graphicsEffect(), "opacity", this);
    fade->setDuration(static_cast<int>(fadeTime.count()));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    fade->start();
}
