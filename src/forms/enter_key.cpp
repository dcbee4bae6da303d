/*
 * Decides which key presses count as Enter in a dialog and which button they act on. The focused
 * widget is asked first, and the default button is the fallback.
 */
#include "forms/enter_key.h"

#include "forms/popup_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

bool isDialogEnter(const QKeyEvent &key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // Shift and the keypad flag are not tested, so Enter with either still counts.
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QAbstractButton *focusedActingButton(const QWidget &dialog)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == &dialog || dialog.isAncestorOf(focused))) {
        // A focused button that is hidden is passed over, and the default button is looked for
        // instead.
        if (auto *button = qobject_cast<QAbstractButton *>(focused); button && button->isVisible())
            return button;
        // A dropdown or a colour field takes Enter itself: it opens its popup.
        if (qobject_cast<PopupField *>(focused))
            return nullptr;
    }
    QAbstractButton *main = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->isDefault() && button->isVisible())
            main = button;
    }
    return main;
}
