#include "elements/label_picture_store.h"

#include "model/picture_limits.h"
#include "platform/timer_scheduler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace {

constexpr qint64 webRetryPauseMs = 15'000;
constexpr qint64 megabyte = 1024 * 1024;

// What the picture will take once decoded, as its header tells; 0 when the header does not say.
qint64 decodedBytesAhead(QImageReader &reader)
{
    const QSize size = reader.size();
    if (!size.isValid())
        return 0;
    const QImage::Format format = reader.imageFormat();
    const int bitsPerPixel = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(size.width()) * size.height() * std::max(bitsPerPixel, 8) / 8;
}

// The console names a data address by its kind alone: its text can be megabytes long.
QString shownName(const QString &key)
{
    return labelImagePathIsDataAddress(key) ? QStringLiteral("embedded picture") : key;
}

} // namespace

LabelPictureStore &LabelPictureStore::instance()
{
    static QPointer<LabelPictureStore> store;
    if (!store) {
        Q_ASSERT(QCoreApplication::instance());
        store = new LabelPictureStore(QCoreApplication::instance());
    }
    return *store;
}

LabelPictureStore::LabelPictureStore(QObject *parent) : QObject(parent) {}

LabelPictureStore::~LabelPictureStore() = default;

LabelPicture LabelPictureStore::picture(const QString &path)
{
    if (labelImagePathIsDataAddress(path))
        return dataPicture(path);
    if (const auto kept = _ready.find(path); kept != _ready.end()) {
        kept->lastUse = ++_uses;
        return {LabelPicture::State::Ready, kept->image};
    }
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

void LabelPictureStore::forgetPictures(const QSet<QString> &paths)
{
    for (const QString &key : _ready.keys()) {
        if (paths.contains(key.trimmed()))
            drop(key);
    }
    for (auto it = _failed.begin(); it != _failed.end();)
        it = paths.contains(it.key().trimmed()) ? _failed.erase(it) : std::next(it);
    for (auto it = _refusalsWritten.begin(); it != _refusalsWritten.end();)
        it = paths.contains(it->trimmed()) ? _refusalsWritten.erase(it) : std::next(it);
    retryRefusedPictures();
}

void LabelPictureStore::retryRefusedPictures()
{
    for (auto it = _failed.begin(); it != _failed.end();)
        it = it->pastBudget ? _failed.erase(it) : std::next(it);
}

void LabelPictureStore::drop(const QString &key)
{
    const auto kept = _ready.constFind(key);
    _readyBytes -= kept->image.sizeInBytes();
    _ready.erase(kept);
}

bool LabelPictureStore::makeRoom(qint64 bytes)
{
    if (_readyBytes + bytes <= budgetBytes)
        return true;
    if (!_named)
        return false;
    const QSet<QString> named = _named();
    QList<QString> unnamed;
    qint64 freeable = 0;
    for (auto it = _ready.cbegin(); it != _ready.cend(); ++it) {
        if (!named.contains(it.key().trimmed())) {
            unnamed.append(it.key());
            freeable += it->image.sizeInBytes();
        }
    }
    // Nothing goes when the room could not be made anyway.
    if (_readyBytes - freeable + bytes > budgetBytes)
        return false;
    std::sort(unnamed.begin(), unnamed.end(),
              [this](const QString &a, const QString &b) { return _ready[a].lastUse < _ready[b].lastUse; });
    for (const QString &key : unnamed) {
        if (_readyBytes + bytes <= budgetBytes)
            break;
        drop(key);
    }
    retryRefusedPictures();
    return true;
}

LabelPicture LabelPictureStore::decodeAndKeep(const QString &key, QIODevice *device, Failure failure)
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(pictureDecodeMaxMegabytes);
        return true;
    }();
    Q_UNUSED(limited);
    QImageReader reader(device);
    reader.setAutoTransform(true);
    qint64 needed = decodedBytesAhead(reader);
    bool refused = needed > 0 && !makeRoom(needed);
    QImage image = refused ? QImage() : reader.read();
    // What decoding gave is checked again when the header told less (or nothing).
    if (!image.isNull() && image.sizeInBytes() > needed && !makeRoom(image.sizeInBytes())) {
        needed = image.sizeInBytes();
        refused = true;
        image = QImage();
    }
    if (image.isNull()) {
        failure.pastBudget = refused;
        if (refused && !_refusalsWritten.contains(key)) {
            _refusalsWritten.insert(key);
            qWarning().noquote() << QStringLiteral("[LabelPictures] %1 not shown: its %2 MB are past the %3 MB "
                                                   "kept for pictures")
                                        .arg(shownName(key))
                                        .arg((needed + megabyte - 1) / megabyte)
                                        .arg(budgetBytes / megabyte);
        }
        _failed.insert(key, failure);
        return {LabelPicture::State::Failed, {}};
    }
    _failed.remove(key);
    _refusalsWritten.remove(key);
    _ready.insert(key, Kept{image, ++_uses});
    _readyBytes += image.sizeInBytes();
    return {LabelPicture::State::Ready, image};
}

LabelPicture LabelPictureStore::dataPicture(const QString &path)
{
    // Base64 after the first comma; the media type is not examined. Each distinct trimmed text is one picture.
    const QString text = path.trimmed();
    if (const auto kept = _ready.find(text); kept != _ready.end()) {
        kept->lastUse = ++_uses;
        return {LabelPicture::State::Ready, kept->image};
    }
    if (_failed.contains(text))
        return {LabelPicture::State::Failed, {}};
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    QByteArray data;
    if (comma >= 0) {
        if (const auto bytes =
                QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors))
            data = *bytes;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decodeAndKeep(text, &buffer, {});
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
    Failure failure;
    failure.fileModified = file.lastModified();
    failure.fileSize = file.size();
    QFile device(path);
    // Only regular files: opening a FIFO or a device for reading can block the window thread for ever.
    if (!file.isFile() || !device.open(QIODevice::ReadOnly)) {
        _failed.insert(path, failure);
        return {LabelPicture::State::Failed, {}};
    }
    return decodeAndKeep(path, &device, failure);
}

LabelPicture LabelPictureStore::webPicture(const QString &path)
{
    if (_loading.contains(path))
        return {LabelPicture::State::Loading, {}};
    if (const auto it = _failed.constFind(path);
        it != _failed.constEnd() && (it->pastBudget || programTimers().nowMs() - it->failedAtMs <= webRetryPauseMs))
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
    Failure failure;
    failure.failedAtMs = programTimers().nowMs();
    QBuffer buffer;
    buffer.setData(bytes.value_or(QByteArray()));
    buffer.open(QIODevice::ReadOnly);
    decodeAndKeep(path, &buffer, failure);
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
