#include "browser/browser_icons.h"

#include "canvas/canvas_icons.h"

#include <QHash>
#include <QPainter>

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
    const QPixmap source = canvasIcon(asset);
    if (source.isNull())
        return {};
    QPixmap picture = source.scaled(size * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (tint.isValid()) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), tint);
    }
    picture.setDevicePixelRatio(pixelRatio);
    made.insert(key, picture);
    return picture;
}
