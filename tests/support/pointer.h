#pragma once

#include <QPoint>

class QWidget;

// Puts the pointer over `widget` at `at` as a user's mouse would: on a real X server the pointer itself moves and
// its enter and leave events come from the server, later. True once the move has been delivered (a widget that
// moves away on hover may no longer be under the pointer then).
bool hoverOver(QWidget *widget, QPoint at);
