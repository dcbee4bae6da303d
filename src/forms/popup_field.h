#pragma once

#include <QWidget>

class QKeyEvent;

// A field that shows a value and opens a popup to change it: a dropdown's list, the colour card. Tab and Shift+Tab
// reach it, while a click leaves the keyboard focus where it was until the popup takes it; a click, Space, Enter,
// Alt+Down or F4 opens the popup. The field draws its focus with `paintFocusFrame`.
class PopupField : public QWidget {
    Q_OBJECT
public:
    // Whether `key`, pressed on a field that has the focus, opens its popup: a dialog leaves such a key to it.
    static bool opensPopup(const QKeyEvent &key);

protected:
    explicit PopupField(QWidget *parent = nullptr);
    // Opens the popup; `byKeys` when the keyboard asked for it, so that the popup's first input takes the keys.
    virtual void openPopup(bool byKeys) = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
