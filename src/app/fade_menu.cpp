/*
 * Builds a frameless popup of button rows, fades it in and reports the outcome through one
 * callback. A tapped row stores its value and closes the menu; closing hides it, and hideEvent()
 * hands the stored value, or none, to the callback. The menu deletes itself once closed, so a
 * caller must not keep a plain pointer to it.
 */
#include "app/fade_menu.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int fadeInMs = 200;

} // namespace

FadeMenu *FadeMenu::show(QWidget *context, const QList<FadeMenuItem> &items, QPoint globalPosition, Done done,
                         int width, int rowHeight)
{
    auto *menu = new FadeMenu(context, items, width, rowHeight, std::move(done));
    menu->move(globalPosition);
    // Made transparent before it is shown, so that it does not flash at full opacity before the
    // fade begins.
    menu->setWindowOpacity(0);
    menu->QFrame::show();
    auto *fade = new QPropertyAnimation(menu, "windowOpacity", menu);
    fade->setDuration(fadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return menu;
}

FadeMenu::FadeMenu(QWidget *context, const QList<FadeMenuItem> &items, int width, int rowHeight, Done done)
    : QFrame(context, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), _done(std::move(done))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fadeMenu"));
    setStyleSheet(QStringLiteral(
        "QFrame#fadeMenu { background: white; border: 1px solid #E0E0E0; border-radius: 6px; }"
        "QPushButton { border: none; background: transparent; text-align: left; padding: 0 14px;"
        " color: #0D0D0D; font-size: 13px; }"
        "QPushButton:hover { background: #F0F1F3; }"));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (const FadeMenuItem &item : items) {
        auto *row = new QPushButton(item.label, this);
        row->setFixedHeight(rowHeight);
        row->setFocusPolicy(Qt::NoFocus);
        connect(row, &QPushButton::clicked, this, [this, value = item.value] {
            // Must be set before close(), which leads to hideEvent() reading it.
            _chosen = value;
            close();
        });
        rows->addWidget(row);
    }
    setFixedWidth(width);
    adjustSize();
}

void FadeMenu::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Hiding ends the menu whichever way it happens: a tapped entry or a press outside.
    if (Done done = std::exchange(_done, nullptr))
        done(_chosen);
    // Hiding alone would leave the widget alive; closing it lets WA_DeleteOnClose take effect.
    close();
}
