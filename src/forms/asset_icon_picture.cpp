#include "forms/asset_icon_picture.h"

#include "platform/assets.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

QImage assetIconPicture(const QString &asset, QSize size, std::optional<QColor> tint, qreal devicePixelRatio)
{
    const QPixmap source = assetPixmap(asset);
    if (source.isNull())
        return {};
    const QSize pixels(std::max(1, int(std::lround(size.width() * devicePixelRatio))),
                       std::max(1, int(std::lround(size.height() * devicePixelRatio))));
    QImage picture = source.toImage()
                         .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (tint) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), *tint);
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}
