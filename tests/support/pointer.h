#pragma once

#include <QPoint>

class QWidget;

// Puts the pointer over `widget` at `at` as a user's mouse would: on a real X server the pointer itself moves,
// so the server's own enter and leave events agree with the test's. True once the widget is under the mouse.
bool hoverOver(QWidget *widget, QPoint at);
