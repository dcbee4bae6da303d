#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

class QWindow;

// Types `text` (Latin-1 characters) at the window as a keyboard would: each key reaches the window's focus.
void typeAtWindow(QWindow *window, const QString &text);

// Presses and releases each key at the window as a keyboard would, with the text of a letter or digit, without the
// event loop running between them or after them: keys the user typed ahead while the window's thread was busy.
void typeAheadAtWindow(QWindow *window, const QList<QKeyCombination> &keys);
