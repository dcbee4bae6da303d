#include "forms/dialog_keys.h"

#include "forms/enter_key.h"
#include "forms/popup_layer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace {

bool isMultiLineText(const QWidget *widget)
{
    const auto *plain = qobject_cast<const QPlainTextEdit *>(widget);
    const auto *rich = qobject_cast<const QTextEdit *>(widget);
    return (plain && !plain->isReadOnly()) || (rich && !rich->isReadOnly());
}

bool isTextField(const QWidget *widget)
{
    const auto *line = qobject_cast<const QLineEdit *>(widget);
    return (line && !line->isReadOnly()) || qobject_cast<const QAbstractSpinBox *>(widget) || isMultiLineText(widget);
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
    // The card itself, a widget on it, or its layer (which has the focus when a dialog without a text field opens).
    bool owns(QWidget *widget) const
    {
        auto *layer = qobject_cast<PopupLayer *>(_card->parentWidget());
        if (!layer || layer->isClosing())
            return false;
        return widget == layer || widget == _card || _card->isAncestorOf(widget);
    }

    void moveFocus(bool forward) const
    {
        const QList<QWidget *> stops = dialogTabStops(*_card);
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

QList<QWidget *> dialogTabStops(const QWidget &card)
{
    QList<QWidget *> stops;
    for (QWidget *widget : card.findChildren<QWidget *>()) {
        if (isTabStop(*widget))
            stops << widget;
    }
    // A container of others is no stop of its own.
    stops.removeIf([&stops](QWidget *widget) {
        return std::any_of(stops.begin(), stops.end(),
                           [widget](QWidget *other) { return other != widget && widget->isAncestorOf(other); });
    });
    const auto box = [&card](QWidget *widget) { return QRect(widget->mapTo(&card, QPoint()), widget->size()); };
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

void focusFirstTextField(QWidget *card)
{
    // Cards just added may still wait for their layouts, which place the fields in reading order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *stop : dialogTabStops(*card)) {
        if (isTextField(stop)) {
            // As Tab gives it: a field's text is selected, so that what is typed replaces it.
            stop->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void giveDialogKeys(QWidget *card)
{
    new DialogKeys(card);
}
