#pragma once

#include <QColor>
#include <QString>

class QPushButton;

// A button that stands for work under way: while busy its text gives way to a small spinner of `colour` centred
// in it; `text` comes back when the work ends. Whether it takes presses meanwhile is the caller's rule.
void showButtonBusy(QPushButton *button, bool busy, const QString &text, QColor colour);
