#pragma once

#include <QPixmap>
#include <QString>

// An icon picture of the assets folder ("icon/label_del.png"), loaded once; a null pixmap when it cannot
// be loaded, in which case the canvas draws its blue stand-in circle.
QPixmap canvasIcon(const QString &asset);
