#pragma once

#include <QString>

// Absolute path of a file under the program's "assets" folder: $QEMBRA_ASSETS when set, else the
// "assets" folder beside the executable, else the one above it.
QString assetPath(const QString &relativePath);
QString assetsRoot();
