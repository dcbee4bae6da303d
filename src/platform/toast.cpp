#include "platform/toast.h"

#include "platform/timer_scheduler.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>

namespace {

// The parts of dialogs marked for toasts, newest last.
QList<QPointer<QWidget>> &toastAreas()
{
    static QList<QPointer<QWidget>> areas;
    return areas;
}

} // namespace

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
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("QLabel#toast { background-color: black; color: white; border-radius: 8px; padding: 10px 18px;"
                       " font-size: 14px; }"));
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

void Toast::placeOver(QWidget *area)
{
    toastAreas().append(area);
}

const QWidget *Toast::areaIn(const QWidget *window)
{
    QList<QPointer<QWidget>> &areas = toastAreas();
    areas.removeAll(nullptr);
    for (auto area = areas.crbegin(); area != areas.crend(); ++area) {
        if ((*area)->window() == window && (*area)->isVisible())
            return *area;
    }
    return window;
}

void Toast::placeIn(const QWidget *window)
{
    const QWidget *area = areaIn(window);
    const QRect within(area->mapTo(window, QPoint(0, 0)), area->size());
    const int widest = qMax(120, qMin(within.width() - 48, window->width() * 3 / 5));
    // One line when it fits; else lines as wide as the toast may be.
    setWordWrap(false);
    QSize size = sizeHint();
    if (size.width() > widest) {
        setWordWrap(true);
        size = QSize(widest, heightForWidth(widest));
    }
    resize(size);
    move(within.center().x() - width() / 2, within.center().y() - height() / 2);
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
