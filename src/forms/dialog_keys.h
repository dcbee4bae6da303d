#pragma once

class QWidget;

// Gives a dialog card on its layer the keys of a dialog for as long as it lives: Tab and Shift+Tab go round its
// fields and buttons in reading order (row by row from the top, each row from the left) and never leave it;
// Enter presses its default button (`QPushButton::setDefault`), after the field with the focus has let go of
// its value, unless the focus is in a multi-line text. Escape stays the layer's: it closes without a result.
void giveDialogKeys(QWidget *card);
