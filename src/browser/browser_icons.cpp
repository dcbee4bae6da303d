/*
 * Forwards browser icon requests unchanged to the shared cachedAssetIcon.
 */
#include "browser/browser_icons.h"

#include "forms/asset_icon_picture.h"

QPixmap browserIcon(const QString &asset, QSize size, const QColor &tint, qreal pixelRatio)
{
    return cachedAssetIcon(asset, size, tint, pixelRatio);
}
