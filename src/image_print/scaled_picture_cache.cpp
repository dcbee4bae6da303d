#include "image_print/scaled_picture_cache.h"

#include "platform/work_pools.h"

#include <QFutureWatcher>
#include <QImageReader>

#include <algorithm>

namespace {

// Decodes the file straight at the size it is shown (JPEG scales while decoding), never larger than it is.
QImage decodeCovering(const QString &path, QSize box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        const QSize covering = full.scaled(box, Qt::KeepAspectRatioByExpanding).expandedTo({1, 1});
        if (covering.width() < full.width() && covering.height() < full.height())
            reader.setScaledSize(covering);
    }
    return reader.read();
}

qsizetype costOf(const QImage &picture)
{
    // A file that cannot be decoded still takes a slot, so that it is not tried again at every paint.
    return std::max<qsizetype>(1024, picture.sizeInBytes());
}

} // namespace

ScaledPictureCache::ScaledPictureCache(qsizetype maxBytes, QObject *parent) : QObject(parent), _pictures(maxBytes)
{
}

QString ScaledPictureCache::_key(const QString &path, QSize box)
{
    return QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height()) + QLatin1Char(' ') + path;
}

ScaledPictureCache::Lookup ScaledPictureCache::picture(const QString &path, QSize box)
{
    box = box.expandedTo({1, 1});
    const QString key = _key(path, box);
    if (const Entry *entry = _pictures.object(key))
        return {entry->picture.isNull() ? State::Failed : State::Ready, entry->picture};
    if (!_decoding.contains(key)) {
        _decoding.insert(key);
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key, path] {
            _stored(key, path, watcher->result());
            watcher->deleteLater();
        });
        // The decode reads nothing of this cache: a cache gone before it ends (its watcher with it) only drops
        // the picture, and the window never waits for it.
        watcher->setFuture(runOnPool(WorkPool::Pictures, [path, box] { return decodeCovering(path, box); }));
    }
    return {};
}

void ScaledPictureCache::_stored(const QString &key, const QString &path, const QImage &picture)
{
    _decoding.remove(key);
    _pictures.insert(key, new Entry{path, picture}, costOf(picture));
    Q_EMIT pictureReady(path);
}

void ScaledPictureCache::keepOnly(const QSet<QString> &paths)
{
    for (const QString &key : _pictures.keys())
        if (!paths.contains(_pictures.object(key)->path))
            _pictures.remove(key);
}
