#pragma once

class QWidget;

// Gives a dialog card on its layer the keys of a dialog for as long as it lives: Tab and Shift+Tab go round its
// fields and buttons in reading order (row by row from the top, each row from the left) and never leave it;
// Enter presses the button that has the focus, or from a field its main button (`focusedActingButton`), after
// the field has let go of its value, unless the focus is in a multi-line text. Escape stays the layer's: it closes
// without a result.
void giveDialogKeys(QWidget *card);
