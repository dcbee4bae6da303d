#pragma once

#include <QtGlobal>

class QPainter;
class QWidget;

// How a control this program draws itself shows that it holds the keyboard focus: a 2 px ring of the accent blue
// just inside its edges, rounded by `radius`, with a white line inside it (seen on a blue control). Draws nothing
// while the control has not the focus.
void paintFocusFrame(QPainter &painter, const QWidget &control, qreal radius);
