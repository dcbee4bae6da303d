#pragma once

#include "app/qb_desktop_home_page.h"
#include "support/main_window.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class QBHomePage;
class QWidget;

// The home page of a main window.
QBHomePage *homePageOf(QBDesktopHomePage &window);
// Whether two colours differ by at most `tolerance` in every channel.
bool closeTo(QRgb pixel, QColor colour, int tolerance = 6);

// A test case whose every test function starts over a fresh main window at 1280 × 800 (English texts).
class HomeWindowTestCase : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<QBDesktopHomePage> _window;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
};
