#pragma once

#include <QPixmap>
#include <QString>

#include <optional>

// Absolute path of a file under the program's "assets" folder: $QEMBRA_ASSETS when set, else the nearest folder
// "assets" that holds the translations, beside the executable or in a folder above it (the build puts them at its
// top, the program one folder below, its tools two), else "assets" beside the executable.
QString assetPath(const QString &relativePath);
QString assetsRoot();
// Where no assets were found (no translations in the folder assetsRoot names): a plain sentence saying where they
// were looked for, for a tool to print before it speaks in keys and draws in the machine's fonts; none otherwise.
std::optional<QString> assetsNotFound();

// A picture of the assets folder ("icon/label_del.png", or with the leading "assets/"), loaded once and kept
// for the life of the program; a null pixmap when it cannot be loaded.
QPixmap assetPixmap(const QString &relativePath);
