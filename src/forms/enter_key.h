#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Whether `key` is Enter as a dialog takes it: Return, or Enter of the main keys or the keypad, without Ctrl, Alt
// or Meta.
bool isDialogEnter(const QKeyEvent &key);

// The button Enter presses in `dialog` (a dialog card or a dialog window): the button of the dialog that holds the
// keyboard focus, whichever it is, so that Enter on "Cancel" cancels; none while a field that opens a popup (a
// dropdown, a colour field) holds it, which opens its popup on Enter; with the focus on a field, or on nothing that
// is a button, the dialog's main button (a shown `QPushButton::isDefault`). None when there is neither. Every
// road Enter takes in a dialog asks this, and presses the answer only while it is enabled.
QAbstractButton *focusedActingButton(const QWidget &dialog);
