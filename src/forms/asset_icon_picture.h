#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

// An asset picture drawn at `size` logical pixels, or only its shape filled with `tint`; null when the
// picture cannot be loaded.
QImage assetIconPicture(const QString &asset, QSize size, std::optional<QColor> tint, qreal devicePixelRatio);

// assetIconPicture as a pixmap, made once per asset, size, tint and pixel ratio and kept for the run; an
// invalid tint keeps the picture's own colours.
QPixmap cachedAssetIcon(const QString &asset, QSize size, const QColor &tint = QColor(), qreal pixelRatio = 1);
