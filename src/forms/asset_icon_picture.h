#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// An asset picture drawn at `size` logical pixels, or only its shape filled with `tint`; null when the
// picture cannot be loaded.
QImage assetIconPicture(const QString &asset, QSize size, std::optional<QColor> tint, qreal devicePixelRatio);
