#pragma once

#include <QWidget>

class QKeyEvent;

// A field that shows a value and opens a popup to change it: a dropdown's list, the colour card. Tab and Shift+Tab
// reach it, while a click leaves the keyboard focus where it was until the popup takes it; a click, Enter, Space,
// Alt+Down or F4 opens the popup, in a dialog too (a dialog's main button takes Enter from its fields, not from
// these). The field draws its focus with `paintFocusFrame`.
class PopupField : public QWidget {
    Q_OBJECT
protected:
    explicit PopupField(QWidget *parent = nullptr);
    // Opens the popup; `byKeys` when the keyboard asked for it, so that the popup's first input takes the keys.
    virtual void openPopup(bool byKeys) = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
