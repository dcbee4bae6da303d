#include "elements/label_picture_store.h"

#include "model/picture_limits.h"
#include "platform/timer_scheduler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QPromise>

namespace {

constexpr qint64 readyCacheKiB = 384 * 1024;
constexpr qint64 webRetryPauseMs = 15'000;

QImage decodedPicture(QIODevice *device)
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(pictureDecodeMaxMegabytes);
        return true;
    }();
    Q_UNUSED(limited);
    QImageReader reader(device);
    reader.setAutoTransform(true);
    return reader.read();
}

int costKiB(const QImage &image)
{
    return int(std::max<qint64>(1, image.sizeInBytes() / 1024));
}

} // namespace

std::optional<QImage> labelImageMemoryImageForDataUriPath(const QString &path)
{
    // Shared by the editor, the export and the thumbnails; never emptied.
    static QHash<QString, QImage> decoded;
    const QString text = path.trimmed();
    if (const auto it = decoded.constFind(text); it != decoded.constEnd())
        return *it;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (!labelImagePathIsDataAddress(text) || comma < 0)
        return std::nullopt;
    const auto bytes =
        QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = decodedPicture(&buffer);
    decoded.insert(text, image);
    return image;
}

LabelPictureStore &LabelPictureStore::instance()
{
    static QPointer<LabelPictureStore> store;
    if (!store) {
        Q_ASSERT(QCoreApplication::instance());
        store = new LabelPictureStore(QCoreApplication::instance());
    }
    return *store;
}

LabelPictureStore::LabelPictureStore(QObject *parent) : QObject(parent)
{
    _ready.setMaxCost(readyCacheKiB);
}

LabelPictureStore::~LabelPictureStore() = default;

LabelPicture LabelPictureStore::picture(const QString &path)
{
    if (labelImagePathIsDataAddress(path)) {
        const std::optional<QImage> image = labelImageMemoryImageForDataUriPath(path);
        if (!image || image->isNull())
            return {LabelPicture::State::Failed, {}};
        return {LabelPicture::State::Ready, *image};
    }
    if (const QImage *image = _ready.object(path))
        return {LabelPicture::State::Ready, *image};
    if (_held.contains(path))
        return {LabelPicture::State::Failed, {}};
    return labelImagePathIsRemote(path) ? webPicture(path) : filePicture(path);
}

void LabelPictureStore::holdUnlessKnown(const QString &path)
{
    if (path.trimmed().isEmpty() || labelImagePathIsDataAddress(path) || _ready.contains(path) || _failed.contains(path)
        || _loading.contains(path))
        return;
    _held.insert(path);
}

void LabelPictureStore::release(const QString &path)
{
    _held.remove(path);
}

void LabelPictureStore::keepReady(const QString &path, const QImage &image)
{
    _failed.remove(path);
    _ready.insert(path, new QImage(image), costKiB(image));
}

LabelPicture LabelPictureStore::filePicture(const QString &path)
{
    // A relative path names nothing here: opening a label file made its paths absolute.
    if (labelImagePathIsRelativeFile(path))
        return {LabelPicture::State::Failed, {}};
    const QFileInfo file(path);
    if (const auto it = _failed.constFind(path);
        it != _failed.constEnd() && it->fileModified == file.lastModified() && it->fileSize == file.size())
        return {LabelPicture::State::Failed, {}};
    QFile device(path);
    // Only regular files: opening a FIFO or a device for reading can block the window thread for ever.
    const QImage image = file.isFile() && device.open(QIODevice::ReadOnly) ? decodedPicture(&device) : QImage();
    if (image.isNull()) {
        Failure failure;
        failure.fileModified = file.lastModified();
        failure.fileSize = file.size();
        _failed.insert(path, failure);
        return {LabelPicture::State::Failed, {}};
    }
    keepReady(path, image);
    return {LabelPicture::State::Ready, image};
}

LabelPicture LabelPictureStore::webPicture(const QString &path)
{
    if (_loading.contains(path))
        return {LabelPicture::State::Loading, {}};
    if (const auto it = _failed.constFind(path);
        it != _failed.constEnd() && programTimers().nowMs() - it->failedAtMs <= webRetryPauseMs)
        return {LabelPicture::State::Failed, {}};
    startDownload(path);
    return {LabelPicture::State::Loading, {}};
}

void LabelPictureStore::startDownload(const QString &path)
{
    _loading.insert(path);
    if (!_webSource) {
        // Answered later, as a download would be, so that callers see one order of events.
        QMetaObject::invokeMethod(
            this, [this, path] { finishDownload(path, std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    _webSource(path.trimmed(), this,
               [this, path](const std::optional<QByteArray> &bytes) { finishDownload(path, bytes); });
}

void LabelPictureStore::finishDownload(const QString &path, const std::optional<QByteArray> &bytes)
{
    _loading.remove(path);
    QImage image;
    if (bytes) {
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        image = decodedPicture(&buffer);
    }
    if (image.isNull()) {
        Failure failure;
        failure.failedAtMs = programTimers().nowMs();
        _failed.insert(path, failure);
    } else {
        keepReady(path, image);
    }
    for (const auto &promise : _waiting.take(path))
        promise->finish();
    Q_EMIT pictureSettled(path);
}

QFuture<void> LabelPictureStore::preload(const QString &path)
{
    if (picture(path).state != LabelPicture::State::Loading)
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    _waiting[path].append(promise);
    return promise->future();
}

QFuture<void> precacheLabelImageForCapture(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QtFuture::makeReadyFuture();
    return LabelPictureStore::instance().preload(trimmed);
}
