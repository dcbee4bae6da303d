#include "browser/browser_icons.h"

#include "forms/asset_icon_picture.h"

#include <QHash>

QPixmap browserIcon(const QString &asset, QSize size, const QColor &tint, qreal pixelRatio)
{
    // Tiles repaint their icons on every scrolled frame: each variant is made once.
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
    made.insert(key, picture);
    return picture;
}
