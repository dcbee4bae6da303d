#pragma once

#include <Qt>

class QScrollArea;

// A row or column of controls that may not fit its room scrolls: a thin scroll bar shows along it while the
// controls are longer than the room, and over a row the mouse wheel scrolls sideways. The controls are the stops of
// Tab, not the area.
void makeScrollRow(QScrollArea &area, Qt::Orientation orientation);
