#pragma once

#include <QPoint>

class QWidget;

// Puts the pointer over `widget` at `at` as a user's mouse would: on a real X server the pointer itself moves and
// its enter and leave events come from the server, later. True once the move has been delivered (a widget that
// moves away on hover may no longer be under the pointer then).
bool hoverOver(QWidget *widget, QPoint at);

// The time, in the clock of the test's mouse events, of a click that nothing sent before joins into a double
// click.
unsigned long nextClickTime();

// A click of the left button at `at` of `widget` whose press and release carry the time `timestampMs`, as a
// window system stamps them, delivered through the widget's window however late that is. The test's later mouse
// events are timed after it.
void clickAtTime(QWidget *widget, QPoint at, unsigned long timestampMs);

// As clickAtTime, but the event loop does not run after it: what handling the click leaves for later (posted
// events, timers due) waits behind whatever the test sends next, as it does while the window's thread is busy and
// the user's next input already waits in the window system's queue.
void clickAtTimeWithoutEventLoop(QWidget *widget, QPoint at, unsigned long timestampMs);

// A user's double click at `at` of `widget`: two clicks 100 ms apart by their own times, after every mouse event
// sent before. Two bare QTest clicks are timed apart as two single clicks.
void doubleClick(QWidget *widget, QPoint at);
