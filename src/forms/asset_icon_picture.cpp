/*
 * Makes an icon from a named asset at a logical size, and keeps the finished pixmaps in one hash.
 * cachedAssetIcon looks a variant up by its key and on a miss calls assetIconPicture, which scales
 * the source in device pixels and swaps its colours for the tint, if there is one.
 */
#include "forms/asset_icon_picture.h"

#include "platform/assets.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

QImage assetIconPicture(const QString &asset, QSize size, std::optional<QColor> tint, qreal devicePixelRatio)
{
    const QPixmap source = assetPixmap(asset);
    if (source.isNull())
        return {};
    // A 16 by 16 icon at ratio 1.5 becomes 24 by 24 pixels; the floor of 1 keeps a tiny size from
    // giving an empty image.
    const QSize pixels(std::max(1, int(std::lround(size.width() * devicePixelRatio))),
                       std::max(1, int(std::lround(size.height() * devicePixelRatio))));
    QImage picture = source.toImage()
                         .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint) {
        QPainter painter(&picture);
        // SourceIn takes the colour from the fill and the coverage from the picture, so soft edges
        // survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), *tint);
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QPixmap cachedAssetIcon(const QString &asset, QSize size, const QColor &tint, qreal pixelRatio)
{
    // Tiles and buttons repaint their icons on every frame: each variant is made once.
    static QHash<QString, QPixmap> made;
    const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                            .arg(asset)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString())
                            .arg(pixelRatio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    const QPixmap picture = QPixmap::fromImage(
        assetIconPicture(asset, size, tint.isValid() ? std::optional<QColor>(tint) : std::nullopt, pixelRatio));
    // A failed load is kept too, as a null pixmap, and is not tried again.
    made.insert(key, picture);
    return picture;
}
