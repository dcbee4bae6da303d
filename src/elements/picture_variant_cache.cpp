#include "elements/picture_variant_cache.h"

#include "elements/label_image_color_adjust.h"

#include <QCache>
#include <QHashFunctions>

namespace {

constexpr qint64 variantCacheKiB = 128 * 1024;
constexpr qint64 scaledPartCacheKiB = 32 * 1024;

struct VariantKey {
    qint64 picture;
    QRect source;
    QSize size;
    std::optional<ColorMatrix> matrix;
    bool operator==(const VariantKey &) const = default;
};

size_t qHash(const VariantKey &key, size_t seed = 0)
{
    seed = qHashMulti(seed, key.picture, key.source.x(), key.source.y(), key.source.width(), key.source.height(),
                      key.size.width(), key.size.height(), key.matrix.has_value());
    return key.matrix ? qHashRange(key.matrix->begin(), key.matrix->end(), seed) : seed;
}

// The part scaled to the wanted size before any matrix. It is kept apart, within its own budget, so that a
// new matrix on a picture already shown (a brightness slider being dragged) filters the small picture
// instead of scaling the whole one again; a part too large for the budget is simply not kept.
QImage scaledPart(const QImage &picture, const QRect &part, QSize wanted)
{
    static QCache<VariantKey, QImage> scaledParts(scaledPartCacheKiB);
    const VariantKey key{picture.cacheKey(), part, wanted, std::nullopt};
    if (const QImage *kept = scaledParts.object(key))
        return *kept;
    QImage scaled = picture.copy(part);
    if (scaled.size() != wanted)
        scaled = scaled.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledParts.insert(key, new QImage(scaled), int(std::max<qint64>(1, scaled.sizeInBytes() / 1024)));
    return scaled;
}

} // namespace

QImage pictureVariant(const QImage &picture, const QRectF &source, QSize size, const std::optional<ColorMatrix> &matrix)
{
    static QCache<VariantKey, QImage> variants(variantCacheKiB);
    const QRect part = source.toAlignedRect().intersected(picture.rect());
    const QSize wanted = size.boundedTo(part.size()).expandedTo(QSize(1, 1));
    const VariantKey key{picture.cacheKey(), part, wanted, matrix};
    if (const QImage *kept = variants.object(key))
        return *kept;
    const QImage scaled = scaledPart(picture, part, wanted);
    QImage variant =
        matrix ? applyColorMatrix(scaled, *matrix) : scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    variants.insert(key, new QImage(variant), int(std::max<qint64>(1, variant.sizeInBytes() / 1024)));
    return variant;
}
