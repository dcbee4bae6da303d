#pragma once

#include <QList>

class QWidget;

// Gives a dialog card on its layer the keys of a dialog for as long as it lives: Tab and Shift+Tab go round its
// fields and buttons in reading order (row by row from the top, each row from the left) and never leave it;
// Enter presses the button that has the focus, or from a field its main button (`focusedActingButton`), after
// the field has let go of its value, unless the focus is in a multi-line text. Escape stays the layer's: it closes
// without a result.
void giveDialogKeys(QWidget *card);

// The widgets of a dialog card that take the focus by Tab, in reading order: row by row from the top, each row from
// the left.
QList<QWidget *> dialogTabStops(const QWidget &card);

// Gives the keyboard to the first text field of a dialog card that holds one, in reading order, its text selected as
// Tab selects it: keys typed as the dialog opens land there and replace what it held.
void focusFirstTextField(QWidget *card);
