#pragma once

class QWidget;

// The main window's options, in order: no system title bar (the program draws its own), a normal
// state, 1280 × 800 logical pixels centred on its screen and no smaller, an opaque white background,
// shown in the taskbar.
void applyWindowOptions(QWidget &window);

// Applies the options, shows the window and gives it the keyboard focus.
void showMainWindow(QWidget &window);

// Brings the window to the front, out of the taskbar when it was minimised.
void bringToFront(QWidget &window);
