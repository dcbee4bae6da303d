/*
 * Names the asset paths of the browser icons as inline constants, so that the source files
 * including it share one object per path. The paths start at "images/", without the "assets/" in
 * front.
 */
#pragma once

#include "forms/asset_icon_picture.h"

#include <QString>

// The pictures of the file browsers, under "assets/images/home/", drawn through cachedAssetIcon.
namespace BrowserIcon {
inline const QString more = QStringLiteral("images/home/MoreLists.png");
inline const QString refresh = QStringLiteral("images/home/Refresh.png");
inline const QString clear = QStringLiteral("images/home/Clear.png");
// This and the next three lie in the mycloud subfolder; the other icons lie directly under home.
inline const QString createFolder = QStringLiteral("images/home/mycloud/CreateFiles.png");
inline const QString sort = QStringLiteral("images/home/mycloud/Sort.png");
inline const QString filter = QStringLiteral("images/home/mycloud/Filter.png");
inline const QString cloudTag = QStringLiteral("images/home/mycloud/CloudTag.png");
inline const QString grid = QStringLiteral("images/home/BigPictureDisplay.png");
inline const QString list = QStringLiteral("images/home/List.png");
inline const QString search = QStringLiteral("images/home/Search.png");
inline const QString empty = QStringLiteral("images/home/NOTags.png");
inline const QString help = QStringLiteral("images/home/QA.png");
inline const QString document = QStringLiteral("images/home/Document.png");
} // namespace BrowserIcon
