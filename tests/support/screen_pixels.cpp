#include "support/screen_pixels.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QImage shownOnScreen(QWidget &window, const QString &name)
{
    // What was asked for before (a redraw queued by an answer, then the layouts and paints it asks for) is done
    // first, as the event loop would.
    QCoreApplication::sendPostedEvents();
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    if (!name.isEmpty()) {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
        if (shot.save(path))
            qInfo().noquote() << "screen picture written to" << path;
    }
    return shot;
}

QRect areaInWindow(const QWidget &widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

int pixelsNear(const QImage &shot, const QRect &area, QColor colour, int tolerance)
{
    const QRect inside = area.intersected(shot.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            count += std::abs(qRed(pixel) - colour.red()) <= tolerance
                     && std::abs(qGreen(pixel) - colour.green()) <= tolerance
                     && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
        }
    }
    return count;
}
