#pragma once

#include <QPixmap>
#include <QString>

// Absolute path of a file under the program's "assets" folder: $QEMBRA_ASSETS when set, else the
// "assets" folder beside the executable, else the one above it.
QString assetPath(const QString &relativePath);
QString assetsRoot();

// A picture of the assets folder ("icon/label_del.png", or with the leading "assets/"), loaded once and kept
// for the life of the program; a null pixmap when it cannot be loaded.
QPixmap assetPixmap(const QString &relativePath);
