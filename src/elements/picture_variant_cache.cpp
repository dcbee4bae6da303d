#include "elements/picture_variant_cache.h"

#include "elements/label_image_color_adjust.h"
#include "platform/pool_hand_off.h"
#include "platform/work_pools.h"

#include <QCache>
#include <QCoreApplication>
#include <QHashFunctions>
#include <QMutex>
#include <QSet>

namespace {

constexpr qint64 variantCacheKiB = 128 * 1024;
constexpr qint64 scaledPartCacheKiB = 32 * 1024;
constexpr qint64 standInCacheKiB = 64 * 1024;
// Scaling a part up to this size takes a few milliseconds: a paint does it itself rather than show nothing.
constexpr qint64 scaledAtOncePixels = 1024 * 1024;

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

// The caches below serve the window's paints and captures on worker threads alike: every look-up and change
// holds this lock, the scaling itself does not.
QMutex &cachesLock()
{
    static QMutex lock;
    return lock;
}

int costKiB(const QImage &image)
{
    return int(std::max<qint64>(1, image.sizeInBytes() / 1024));
}

QCache<VariantKey, QImage> &variants()
{
    static QCache<VariantKey, QImage> kept(variantCacheKiB);
    return kept;
}

// The part scaled to the wanted size before any matrix. It is kept apart, within its own budget, so that a
// new matrix on a picture already shown (a brightness slider being dragged) filters the small picture
// instead of scaling the whole one again; a part too large for the budget is simply not kept.
QCache<VariantKey, QImage> &scaledParts()
{
    static QCache<VariantKey, QImage> kept(scaledPartCacheKiB);
    return kept;
}

// The variant last made of each picture, drawn in the place of one still being made.
QCache<quint64, ShownPictureVariant> &standIns()
{
    static QCache<quint64, ShownPictureVariant> kept(standInCacheKiB);
    return kept;
}

// The part of a picture in fractions of its width and height.
QRectF fractionOf(const QRect &part, QSize picture)
{
    return {double(part.x()) / picture.width(), double(part.y()) / picture.height(),
            double(part.width()) / picture.width(), double(part.height()) / picture.height()};
}

// Scalings running on worker threads, and those whose result is too large to keep (made by the paint
// itself from then on, as nothing would hold a result made in the background).
QSet<VariantKey> &scalingsRunning()
{
    static QSet<VariantKey> running;
    return running;
}
QSet<VariantKey> &tooLargeToKeep()
{
    static QSet<VariantKey> keys;
    return keys;
}

// The part of the picture read where it lies, without a copy: it lives only as long as the picture.
QImage partInPlace(const QImage &picture, const QRect &part)
{
    QImage inPlace(picture.constScanLine(part.y()) + qsizetype(part.x()) * (picture.depth() / 8), part.width(),
                   part.height(), picture.bytesPerLine(), picture.format());
    inPlace.setColorTable(picture.colorTable());
    return inPlace;
}

QImage scaledOf(const QImage &picture, const QRect &part, QSize wanted)
{
    // The whole picture is not copied first: a large one would take its memory twice. Nor is a part that is
    // scaled: it is read where it lies (fresh memory is slow to take); a part kept at its size is a picture of
    // its own.
    const bool scaling = wanted != part.size();
    const QImage source = part == picture.rect()                ? picture
                          : scaling && picture.depth() % 8 == 0 ? partInPlace(picture, part)
                                                                : picture.copy(part);
    return scaling ? source.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : source;
}

QImage variantOf(const QImage &scaled, const std::optional<ColorMatrix> &matrix)
{
    return matrix ? applyColorMatrix(scaled, *matrix) : scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage scaledPart(const QImage &picture, const QRect &part, QSize wanted)
{
    const VariantKey key{picture.cacheKey(), part, wanted, std::nullopt};
    {
        const QMutexLocker locked(&cachesLock());
        if (const QImage *kept = scaledParts().object(key))
            return *kept;
    }
    QImage scaled = scaledOf(picture, part, wanted);
    const QMutexLocker locked(&cachesLock());
    scaledParts().insert(key, new QImage(scaled), costKiB(scaled));
    return scaled;
}

// With the caches' lock held.
void keepVariant(const VariantKey &key, const QImage &variant)
{
    variants().insert(key, new QImage(variant), costKiB(variant));
}

// With the caches' lock held.
void keepStandIn(quint64 standIn, const ShownPictureVariant &shown)
{
    standIns().insert(standIn, new ShownPictureVariant(shown), costKiB(shown.image));
}

VariantKey variantKey(const QImage &picture, const QRectF &source, QSize size, const std::optional<ColorMatrix> &matrix)
{
    const QRect part = source.toAlignedRect().intersected(picture.rect());
    return {picture.cacheKey(), part, size.boundedTo(part.size()).expandedTo(QSize(1, 1)), matrix};
}

QImage makeVariant(const QImage &picture, const VariantKey &key)
{
    {
        const QMutexLocker locked(&cachesLock());
        if (const QImage *kept = variants().object(key))
            return *kept;
    }
    QImage variant = variantOf(scaledPart(picture, key.source, key.size), key.matrix);
    const QMutexLocker locked(&cachesLock());
    keepVariant(key, variant);
    return variant;
}

// The key is among the scalings running already.
void startScaling(const QImage &picture, const VariantKey &key, quint64 standIn, std::function<void()> ready)
{
    const auto scale = [picture, key] {
        QImage scaled = scaledOf(picture, key.source, key.size);
        QImage variant = variantOf(scaled, key.matrix);
        return std::make_pair(scaled, variant);
    };
    const auto keep = [key, part = fractionOf(key.source, picture.size()), standIn,
                       ready = std::move(ready)](const QFuture<std::pair<QImage, QImage>> &scaled) {
        const std::pair<QImage, QImage> made = scaled.result();
        {
            const QMutexLocker locked(&cachesLock());
            scalingsRunning().remove(key);
            scaledParts().insert(VariantKey{key.picture, key.source, key.size, std::nullopt}, new QImage(made.first),
                                 costKiB(made.first));
            keepVariant(key, made.second);
            keepStandIn(standIn, {made.second, part});
            if (!variants().contains(key))
                tooLargeToKeep().insert(key);
        }
        ready();
    };
    runOnPoolHandingOn(workPool(WorkPool::Pictures), scale, QCoreApplication::instance(), keep);
}

} // namespace

QImage pictureVariant(const QImage &picture, const QRectF &source, QSize size, const std::optional<ColorMatrix> &matrix)
{
    return makeVariant(picture, variantKey(picture, source, size, matrix));
}

std::optional<ShownPictureVariant> pictureVariantWhenReady(const QImage &picture, const QRectF &source, QSize size,
                                                           const std::optional<ColorMatrix> &matrix, quint64 standIn,
                                                           std::function<void()> ready)
{
    const VariantKey key = variantKey(picture, source, size, matrix);
    const VariantKey scaledKey{key.picture, key.source, key.size, std::nullopt};
    const QRectF part = fractionOf(key.source, picture.size());
    std::optional<ShownPictureVariant> shown;
    bool scaledAtOnce = false;
    bool starting = false;
    {
        const QMutexLocker locked(&cachesLock());
        if (const QImage *kept = variants().object(key))
            return ShownPictureVariant{*kept, part};
        scaledAtOnce = scaledParts().contains(scaledKey) || tooLargeToKeep().contains(key)
                       || qint64(key.source.width()) * key.source.height() <= scaledAtOncePixels;
        if (!scaledAtOnce) {
            starting = !scalingsRunning().contains(key);
            scalingsRunning().insert(key);
            if (const ShownPictureVariant *last = standIns().object(standIn))
                shown = *last;
        }
    }
    if (scaledAtOnce) {
        const ShownPictureVariant made{makeVariant(picture, key), part};
        const QMutexLocker locked(&cachesLock());
        keepStandIn(standIn, made);
        return made;
    }
    if (starting)
        startScaling(picture, key, standIn, std::move(ready));
    return shown;
}

bool pictureScalingsIdle()
{
    const QMutexLocker locked(&cachesLock());
    return scalingsRunning().isEmpty();
}
