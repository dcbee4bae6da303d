#include "elements/element_raster_cache.h"

#include "platform/pool_hand_off.h"
#include "platform/work_pools.h"

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <cmath>
#include <optional>

namespace {

constexpr qint64 rasterCacheKiB = 96 * 1024;
constexpr int largestCachedSide = 2048;
// Far past any device; the cached picture is placed at whole device pixels.
constexpr qreal largestDeviceCoordinate = 1 << 30;
// Sub-pixel placement is kept to a quarter pixel, so that cached and direct drawing differ by at most 1/8 px.
constexpr qreal phaseSteps = 4;

const char *const placementKeys[] = {"x", "y", "rotation", "column", "id", "locked"};

bool isPlacementKey(const std::string &key)
{
    for (const char *placement : placementKeys)
        if (key == placement)
            return true;
    return false;
}

void appendNumber(QByteArray &key, double value)
{
    key.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Texts longer than this, and lists and maps, stand in the key by their digest: a key that copied a text of
// megabytes, or the escaped text of a table's thousands of cells, would cost more on every paint than the
// picture it finds.
constexpr std::size_t longestKeptText = 1024;

void addText(QCryptographicHash &digest, char kind, const std::string &text)
{
    const std::size_t length = text.size();
    digest.addData(QByteArrayView(&kind, 1));
    digest.addData(QByteArrayView(reinterpret_cast<const char *>(&length), sizeof length));
    digest.addData(QByteArrayView(text.data(), qsizetype(text.size())));
}

// Each value with its kind and each text with its length: no two different values give the same stream.
void addValue(QCryptographicHash &digest, const Json &value)
{
    if (value.is_string()) {
        addText(digest, 's', value.get_ref<const std::string &>());
    } else if (value.is_object()) {
        addText(digest, 'o', std::to_string(value.size()));
        for (const auto &[name, member] : value.items()) {
            addText(digest, 'k', name);
            addValue(digest, member);
        }
    } else if (value.is_array()) {
        addText(digest, 'a', std::to_string(value.size()));
        for (const Json &member : value)
            addValue(digest, member);
    } else {
        addText(digest, 'v', value.dump());
    }
}

void appendValue(QByteArray &key, const Json &value)
{
    if (value.is_structured()
        || (value.is_string() && value.get_ref<const std::string &>().size() > longestKeptText)) {
        QCryptographicHash digest(QCryptographicHash::Blake2b_256);
        addValue(digest, value);
        key.append('#');
        key.append(digest.result());
        return;
    }
    const std::string text = value.dump();
    key.append(text.data(), qsizetype(text.size()));
}

} // namespace

QByteArray elementLookKey(const Json &element)
{
    QByteArray key;
    if (!element.is_object())
        return key;
    for (const auto &[name, value] : element.items()) {
        if (isPlacementKey(name))
            continue;
        key.append(name.data(), qsizetype(name.size()));
        key.append('\x1f');
        appendValue(key, value);
        key.append('\x1e');
    }
    return key;
}

namespace {

// Where and how the kept picture of a box stands on the device.
struct KeptPicturePlan {
    QByteArray key;
    QSize size;
    // From the box's coordinates into the picture.
    QTransform drawing;
    // The device pixel of the picture's top-left corner.
    QPoint whole;
};

std::optional<KeptPicturePlan> planKeptPicture(const QTransform &toDevice, const QByteArray &lookKey, const QSizeF &box,
                                               qreal reach, bool turned)
{
    const bool upright = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    if (!upright && !(turned && toDevice.type() <= QTransform::TxShear))
        return std::nullopt;
    // The picture holds the box as the device shows it, less the whole-pixel part of where it stands.
    // Measured in doubles first: a huge box or reach must not reach an int conversion.
    const QTransform linear(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
    const QRectF reached = linear.mapRect(QRectF(-reach, -reach, box.width() + 2 * reach, box.height() + 2 * reach));
    const qreal cachedWidth = std::ceil(reached.width()) + 1;
    const qreal cachedHeight = std::ceil(reached.height()) + 1;
    if (!(cachedWidth >= 1 && cachedWidth <= largestCachedSide && cachedHeight >= 1
          && cachedHeight <= largestCachedSide))
        return std::nullopt;
    const QPointF origin = toDevice.map(QPointF()) + reached.topLeft();
    if (!(std::abs(origin.x()) < largestDeviceCoordinate && std::abs(origin.y()) < largestDeviceCoordinate))
        return std::nullopt;
    KeptPicturePlan plan;
    plan.size = QSize(static_cast<int>(cachedWidth), static_cast<int>(cachedHeight));
    plan.whole = QPoint(int(std::floor(origin.x())), int(std::floor(origin.y())));
    const QPointF phase(std::round((origin.x() - plan.whole.x()) * phaseSteps) / phaseSteps,
                        std::round((origin.y() - plan.whole.y()) * phaseSteps) / phaseSteps);
    plan.drawing = linear * QTransform::fromTranslate(phase.x() - reached.left(), phase.y() - reached.top());
    plan.key = lookKey;
    for (qreal number : {linear.m11(), linear.m12(), linear.m21(), linear.m22(), phase.x(), phase.y(), reach,
                         box.width(), box.height()})
        appendNumber(plan.key, number);
    return plan;
}

// Pictures are kept for the whole program and may be drawn on worker threads ahead of a capture; the
// lock covers only lookups and insertions, never drawing. A picture is drawn by one thread at a time: a
// thread that needs one another thread is drawing waits for it instead of drawing it a second time.
struct KeptPictures {
    QMutex mutex;
    QCache<QByteArray, QImage> pictures{rasterCacheKiB};
    QSet<QByteArray> drawing;
    QWaitCondition drawn;
};

// The pictures being drawn on worker threads for views, touched on the application's thread only.
QSet<QByteArray> &drawingLater()
{
    static QSet<QByteArray> keys;
    return keys;
}

KeptPictures &keptPictures()
{
    static KeptPictures kept;
    return kept;
}

thread_local int oneShotDepth = 0;

// The picture already kept under the plan's key, if any, without waiting for one being drawn.
std::optional<QImage> alreadyKeptPicture(const KeptPicturePlan &plan)
{
    KeptPictures &kept = keptPictures();
    const QMutexLocker lock(&kept.mutex);
    if (const QImage *found = kept.pictures.object(plan.key))
        return *found;
    return std::nullopt;
}

QImage keptPicture(const KeptPicturePlan &plan, const std::function<void(QPainter &)> &paint)
{
    KeptPictures &kept = keptPictures();
    // The application's thread never waits for a worker: it draws a picture a worker is drawing beside it.
    const QCoreApplication *application = QCoreApplication::instance();
    const bool mayWait = !application || QThread::currentThread() != application->thread();
    bool marked = false;
    {
        QMutexLocker lock(&kept.mutex);
        while (mayWait && kept.drawing.contains(plan.key))
            kept.drawn.wait(&kept.mutex);
        if (const QImage *found = kept.pictures.object(plan.key))
            return *found;
        if (!kept.drawing.contains(plan.key)) {
            kept.drawing.insert(plan.key);
            marked = true;
        }
    }
    const auto drawingDone = qScopeGuard([&kept, &plan, marked] {
        if (!marked)
            return;
        const QMutexLocker lock(&kept.mutex);
        kept.drawing.remove(plan.key);
        kept.drawn.wakeAll();
    });
    QImage drawn(plan.size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter offscreen(&drawn);
    offscreen.setTransform(plan.drawing);
    paint(offscreen);
    offscreen.end();
    const QMutexLocker lock(&kept.mutex);
    kept.pictures.insert(plan.key, new QImage(drawn), int(std::max<qint64>(1, drawn.sizeInBytes() / 1024)));
    return drawn;
}

// The plan of the picture the painter would draw the box from, when one applies.
std::optional<KeptPicturePlan> planFor(const QPainter &painter, const QByteArray &lookKey, const QSizeF &box, qreal reach,
                                       bool turned)
{
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    if (painter.viewTransformEnabled() && painter.window() != painter.viewport())
        return std::nullopt;
    return planKeptPicture(painter.worldTransform(), lookKey, box, reach, turned);
}

void drawKeptPicture(QPainter &painter, const KeptPicturePlan &plan, const QImage &drawn)
{
    painter.save();
    painter.setWorldTransform(QTransform());
    // The picture stands at whole device pixels, so smoothing has nothing to do; with the hint on, Qt would
    // blend it span by span over its thread pool instead of in one pass.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(plan.whole, drawn);
    painter.restore();
}

} // namespace

bool paintThroughRasterCache(QPainter &painter, const QByteArray &lookKey, const QSizeF &box, qreal reach,
                             const std::function<void(QPainter &)> &paint, bool turned)
{
    const std::optional<KeptPicturePlan> plan = planFor(painter, lookKey, box, reach, turned);
    if (!plan)
        return false;
    std::optional<QImage> drawn;
    if (oneShotDepth == 0)
        drawn = keptPicture(*plan, paint);
    else if (!(drawn = alreadyKeptPicture(*plan)))
        return false;
    drawKeptPicture(painter, *plan, *drawn);
    return true;
}

KeptPictureShown paintThroughRasterCacheLater(QPainter &painter, const QByteArray &lookKey, const QSizeF &box,
                                              qreal reach,
                                              const std::function<std::function<void(QPainter &)>()> &makePaint,
                                              const std::function<void()> &ready, bool turned)
{
    const std::optional<KeptPicturePlan> plan = planFor(painter, lookKey, box, reach, turned);
    if (!plan)
        return KeptPictureShown::NotKept;
    if (const std::optional<QImage> drawn = alreadyKeptPicture(*plan)) {
        drawKeptPicture(painter, *plan, *drawn);
        return KeptPictureShown::Drawn;
    }
    if (!drawingLater().contains(plan->key)) {
        drawingLater().insert(plan->key);
        runOnPoolHandingOn(
            workPool(WorkPool::Drawing), [plan = *plan, paint = makePaint()] { return keptPicture(plan, paint); },
            QCoreApplication::instance(), [key = plan->key, ready](const QFuture<QImage> &) {
                drawingLater().remove(key);
                ready();
            });
    }
    return KeptPictureShown::Later;
}

bool rasterCachePicturesIdle()
{
    return drawingLater().isEmpty();
}

void keepRasterCachePicture(const QTransform &toDevice, const QByteArray &lookKey, const QSizeF &box, qreal reach,
                            const std::function<void(QPainter &)> &paint, bool turned)
{
    if (const std::optional<KeptPicturePlan> plan = planKeptPicture(toDevice, lookKey, box, reach, turned))
        keptPicture(*plan, paint);
}

OneShotRasterPainting::OneShotRasterPainting()
{
    ++oneShotDepth;
}

OneShotRasterPainting::~OneShotRasterPainting()
{
    --oneShotDepth;
}

qsizetype keptRasterPictureCount()
{
    KeptPictures &kept = keptPictures();
    const QMutexLocker lock(&kept.mutex);
    return kept.pictures.count();
}
