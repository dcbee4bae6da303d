#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// What the screen shows of the top-level `window` once the paints it has asked for are done: the platform's
// own picture of it (the X server's on xcb, the backing store's offscreen), not a fresh rendering of its widgets,
// so a part that was never painted, or painted wrongly, shows as such. Written beside the test as "<name>.png"
// when a name is given. The window must lie inside the screen.
QImage shownOnScreen(QWidget &window, const QString &name = {});
// The area of `widget` in the picture of its top-level window.
QRect areaInWindow(const QWidget &widget);
// How many pixels of `area` lie within `tolerance` of `colour` in every channel.
int pixelsNear(const QImage &shot, const QRect &area, QColor colour, int tolerance = 16);
