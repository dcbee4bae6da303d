#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "home/home_page.h"
#include "support/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QtDebug>
#include <QtTest>

QBHomePage *homePageOf(QBDesktopHomePage &window)
{
    return qobject_cast<QBHomePage *>(window.pageStack()->widget(0));
}

QImage screenshot(QWidget &window, const QString &name)
{
    // Layouts asked for by the last changes are done first, as the event loop would before painting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage picture = window.grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
    if (picture.save(path))
        qInfo().noquote() << "screenshot written to" << path;
    return picture;
}

bool closeTo(QRgb pixel, QColor colour, int tolerance)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

void finishFades(QWidget &window)
{
    const QList<QPropertyAnimation *> fades = window.findChildren<QPropertyAnimation *>();
    for (QPropertyAnimation *fade : fades) {
        if (fade->state() == QAbstractAnimation::Running && fade->propertyName() == "opacity")
            fade->setCurrentTime(fade->totalDuration());
    }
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
