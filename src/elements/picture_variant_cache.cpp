#include "elements/picture_variant_cache.h"

#include "elements/label_image_color_adjust.h"

#include <QCache>
#include <QHashFunctions>

namespace {

constexpr qint64 variantCacheKiB = 128 * 1024;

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

} // namespace

QImage pictureVariant(const QImage &picture, const QRectF &source, QSize size, const std::optional<ColorMatrix> &matrix)
{
    static QCache<VariantKey, QImage> variants(variantCacheKiB);
    const QRect part = source.toAlignedRect().intersected(picture.rect());
    const QSize wanted = size.boundedTo(part.size()).expandedTo(QSize(1, 1));
    const VariantKey key{picture.cacheKey(), part, wanted, matrix};
    if (const QImage *kept = variants.object(key))
        return *kept;
    QImage variant = picture.copy(part);
    if (variant.size() != wanted)
        variant = variant.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    variant =
        matrix ? applyColorMatrix(variant, *matrix) : variant.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    variants.insert(key, new QImage(variant), int(std::max<qint64>(1, variant.sizeInBytes() / 1024)));
    return variant;
}
