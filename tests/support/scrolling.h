#pragma once

class QScrollArea;
class QWidget;

// Notches of the mouse wheel turned over `target`, towards the user (down a list) when positive and away
// when negative: over the scroll area's viewport, where a turn over any of its controls ends up (a sent wheel
// event is not passed on to parents).
void turnWheel(QWidget *target, int notches = 1);

// Whether `widget` lies wholly in the shown part of the scroll area around it.
bool shownIn(const QScrollArea &area, const QWidget &widget);
