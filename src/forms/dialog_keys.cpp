#include "forms/dialog_keys.h"

#include "forms/enter_key.h"
#include "forms/popup_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QAbstractButton>
#include <QTextEdit>

#include <algorithm>

namespace {

bool isMultiLineText(const QWidget *widget)
{
    const auto *plain = qobject_cast<const QPlainTextEdit *>(widget);
    const auto *rich = qobject_cast<const QTextEdit *>(widget);
    return (plain && !plain->isReadOnly()) || (rich && !rich->isReadOnly());
}

class DialogKeys : public QObject {
public:
    explicit DialogKeys(QWidget *card) : QObject(card), _card(card) { qApp->installEventFilter(this); }
    ~DialogKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !owns(static_cast<QWidget *>(watched)))
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            moveFocus(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (isDialogEnter(key) && !isMultiLineText(QApplication::focusWidget()))
            return pressEnterButton();
        return false;
    }

private:
    // The card itself, a widget on it, or its layer (which has the focus when the dialog opens).
    bool owns(QWidget *widget) const
    {
        auto *layer = qobject_cast<PopupLayer *>(_card->parentWidget());
        if (!layer || layer->isClosing())
            return false;
        return widget == layer || widget == _card || _card->isAncestorOf(widget);
    }

    // The widgets that take the focus by Tab, in reading order; a container of others is no stop of its own.
    QList<QWidget *> tabStops() const
    {
        QList<QWidget *> stops;
        for (QWidget *widget : _card->findChildren<QWidget *>()) {
            if (isTabStop(*widget))
                stops << widget;
        }
        stops.removeIf([&stops](QWidget *widget) {
            return std::any_of(stops.begin(), stops.end(),
                               [widget](QWidget *other) { return other != widget && widget->isAncestorOf(other); });
        });
        const auto box = [this](QWidget *widget) { return QRect(widget->mapTo(_card, QPoint()), widget->size()); };
        std::stable_sort(stops.begin(), stops.end(),
                         [&](QWidget *a, QWidget *b) { return box(a).center().y() < box(b).center().y(); });
        // A widget whose middle lies within the height of a row's first widget stands in that row.
        QList<QWidget *> ordered;
        for (qsizetype start = 0; start < stops.size();) {
            const QRect first = box(stops.at(start));
            qsizetype end = start + 1;
            while (end < stops.size() && box(stops.at(end)).center().y() <= first.bottom())
                ++end;
            QList<QWidget *> row = stops.mid(start, end - start);
            std::stable_sort(row.begin(), row.end(), [&](QWidget *a, QWidget *b) { return box(a).x() < box(b).x(); });
            ordered << row;
            start = end;
        }
        return ordered;
    }

    void moveFocus(bool forward) const
    {
        const QList<QWidget *> stops = tabStops();
        if (stops.isEmpty())
            return;
        const QWidget *focused = QApplication::focusWidget();
        qsizetype at = -1;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (focused && (stops.at(i) == focused || stops.at(i)->isAncestorOf(focused)))
                at = i;
        }
        const qsizetype next =
            at < 0 ? (forward ? 0 : stops.size() - 1) : (at + (forward ? 1 : stops.size() - 1)) % stops.size();
        stops.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    bool pressEnterButton() const
    {
        QAbstractButton *button = focusedActingButton(*_card);
        if (!button)
            return false;
        if (!button->isEnabled())
            return true;
        // A field lets go of its value as when the user leaves it; it takes the focus back if the dialog stays.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        if (focused && focused != button)
            focused->clearFocus();
        const QPointer<PopupLayer> layer = qobject_cast<PopupLayer *>(_card->parentWidget());
        button->click();
        if (focused && layer && !layer->isClosing() && !QApplication::focusWidget())
            focused->setFocus(Qt::OtherFocusReason);
        return true;
    }

    QWidget *_card;
};

} // namespace

void giveDialogKeys(QWidget *card)
{
    new DialogKeys(card);
}
