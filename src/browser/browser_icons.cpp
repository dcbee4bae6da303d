#include "browser/browser_icons.h"

#include "platform/assets.h"

#include <QPainter>

QPixmap browserIcon(const QString &asset, QSize size, const QColor &tint, qreal pixelRatio)
{
    const QPixmap source = assetPixmap(asset);
    if (source.isNull())
        return {};
    QPixmap picture = source.scaled(size * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (tint.isValid()) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), tint);
    }
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}
