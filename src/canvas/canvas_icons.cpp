/*
 * Looks up icon pixmaps by asset name, caching each first result, even a null one, so failures
 * aren't retried.
 */
#include "canvas/canvas_icons.h"

#include "platform/assets.h"

#include <QHash>

QPixmap canvasIcon(const QString &asset)
{
    static QHash<QString, QPixmap> loaded;
    const auto found = loaded.constFind(asset);
    if (found != loaded.constEnd())
        return *found;
    const QPixmap icon(assetPath(asset));
    loaded.insert(asset, icon);
    return icon;
}
