#pragma once

#include <QImage>
#include <QString>

class QBDesktopHomePage;
class QBHomePage;
class QWidget;

// The home page of a main window.
QBHomePage *homePageOf(QBDesktopHomePage &window);
// The window as shown, written beside the test as "<name>.png" for a look by eye.
QImage screenshot(QWidget &window, const QString &name);
// Ends the fades of the window's popup layers at once.
void finishFades(QWidget &window);
// Whether two colours differ by at most `tolerance` in every channel.
bool closeTo(QRgb pixel, QColor colour, int tolerance = 6);
