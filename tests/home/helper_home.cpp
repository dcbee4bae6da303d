/*
 * Builds a main window for each test function and drops it afterwards, with a page lookup and a
 * per-channel colour comparison beside it.
 */
#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "home/home_page.h"
#include "support/main_window.h"

#include <QStackedWidget>
#include <QtTest>

QBHomePage *homePageOf(QBDesktopHomePage &window)
{
    // Index 0 of the stack holds the home page; a widget of another type there gives null.
    return qobject_cast<QBHomePage *>(window.pageStack()->widget(0));
}

bool closeTo(QRgb pixel, QColor colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

void HomeWindowTestCase::initTestCase()
{
    loadEnglishTranslations();
}

void HomeWindowTestCase::init()
{
    _window = showFreshMainWindow();
    QVERIFY(_window);
}

void HomeWindowTestCase::cleanup()
{
    _window.reset();
}
