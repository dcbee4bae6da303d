#pragma once

#include <QString>

class QWindow;

// Types `text` (Latin-1 characters) at the window as a keyboard would: each key reaches the window's focus.
void typeAtWindow(QWindow *window, const QString &text);
