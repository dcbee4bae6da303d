#pragma once

#include <QList>

class QWidget;
class QWindow;

// The controls a user presses, types into or chooses from inside `container` as it stands: buttons, text fields
// that take typing, sliders, spin boxes and the fields that open a popup (dropdowns, colour fields), shown and
// enabled; none that lies inside another of them.
QList<QWidget *> shownControls(const QWidget &container);

// Presses Tab (Shift+Tab when not `forward`) at `window` until the keyboard focus is back where it began, at most
// `limit` times: the widgets the focus stood on, beginning with the one it began on. A focus that leaves
// `container` ends the round early, with where it went (null for nowhere) last.
QList<QWidget *> tabRound(QWindow *window, const QWidget &container, bool forward = true, int limit = 80);

// The controls of `controls` that no widget of `round` is or holds.
QList<QWidget *> controlsMissedBy(const QList<QWidget *> &round, const QList<QWidget *> &controls);

// A control's class, object name and text, for a failure message.
QString describeControl(const QWidget *control);
