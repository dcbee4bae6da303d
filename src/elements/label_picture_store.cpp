#include "elements/label_picture_store.h"

#include "model/picture_reader.h"
#include "platform/pool_hand_off.h"
#include "platform/timer_scheduler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 webRetryPauseMs = 15'000;
constexpr qint64 megabyte = 1024 * 1024;

// The console names a data address by its kind alone: its text can be megabytes long.
QString shownName(const QString &key)
{
    return labelImagePathIsDataAddress(key) ? QStringLiteral("embedded picture") : key;
}

// The bytes of a data address: Base64 after the first comma; the media type is not examined.
QByteArray dataAddressBytes(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const auto bytes =
        QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? *bytes : QByteArray();
}

// The first bytes of a data address, enough for the header of a picture to tell its size.
QByteArray dataAddressHead(const QString &text)
{
    constexpr qsizetype headChars = 4 * 16 * 1024;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(text.mid(comma + 1, headChars).toLatin1());
    return bytes ? *bytes : QByteArray();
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

LabelPictureStore::LabelPictureStore(QObject *parent) : QObject(parent)
{
    _decoders.setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
}

LabelPictureStore::~LabelPictureStore() = default;

LabelPicture LabelPictureStore::picture(const QString &path, LabelPictureWait wait)
{
    if (labelImagePathIsDataAddress(path))
        return dataPicture(path, wait);
    if (const auto kept = _ready.find(path); kept != _ready.end()) {
        kept->lastUse = ++_uses;
        return {LabelPicture::State::Ready, kept->image};
    }
    if (_held.contains(path))
        return {LabelPicture::State::Failed, {}};
    return labelImagePathIsRemote(path) ? webPicture(path) : filePicture(path, wait);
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
    bytes += _reservedBytes;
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

LabelPicture LabelPictureStore::keep(const QString &key, QImage image, qint64 announced, bool refused, Failure failure)
{
    // What decoding gave is checked again when the header told less (or nothing).
    qint64 needed = announced;
    if (!image.isNull() && image.sizeInBytes() > announced && !makeRoom(image.sizeInBytes())) {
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

LabelPicture LabelPictureStore::decodeNow(const QString &key, const Encoded &encoded, Failure failure)
{
    PictureReader source(encoded.filePath, encoded.bytes);
    const qint64 needed = source.decodedBytesAhead();
    const bool refused = needed > 0 && !makeRoom(needed);
    QImage image = refused ? QImage() : source.read();
    return keep(key, std::move(image), needed, refused, failure);
}

LabelPicture LabelPictureStore::decodeInBackground(const QString &key, const QString &asked, Encoded encoded,
                                                   Failure failure)
{
    // The header is read here, so that room is made in the order pictures are asked for: the first ones
    // asked are the ones shown when not all fit. A data address gives its header from its first bytes. An SVG's
    // size takes its whole document: its room is made once the worker has drawn it.
    const bool dataAddress = labelImagePathIsDataAddress(key);
    PictureReader header(encoded.filePath, dataAddress ? dataAddressHead(key) : encoded.bytes);
    // What cannot be opened or is no picture fails at once.
    if (!header.canRead())
        return keep(key, QImage(), 0, false, failure);
    const qint64 needed = header.isSvg() ? 0 : header.decodedBytesAhead();
    if (needed > 0 && !makeRoom(needed))
        return keep(key, QImage(), needed, true, failure);
    _reservedBytes += needed;
    _loading.insert(key);
    const quint64 id = ++_decodeJobs;
    // The picture settles in a call the worker posts, also when it is done before this function returns:
    // whoever asked has then added its waiters (preload), and every one of them is woken.
    const QFuture<QImage> decoding = runOnPoolHandingOn(
        _decoders,
        [encoded = std::move(encoded), dataAddress, key]() mutable {
            if (dataAddress)
                encoded.bytes = dataAddressBytes(key);
            PictureReader source(encoded.filePath, encoded.bytes);
            return source.read();
        },
        this,
        [this, key, id](const QFuture<QImage> &decoded) {
            if (const auto job = _decoding.constFind(key); job != _decoding.constEnd() && job->id == id)
                finishDecoding(key, decoded.result());
        });
    _decoding.insert(key, {id, decoding, needed, asked, failure});
    return {LabelPicture::State::Loading, {}};
}

void LabelPictureStore::finishDecoding(const QString &key, QImage image)
{
    const DecodeJob job = _decoding.take(key);
    _reservedBytes -= job.needed;
    keep(key, std::move(image), job.needed, false, job.failure);
    settle(key, job.asked);
}

LabelPicture LabelPictureStore::decodingPicture(const QString &key, LabelPictureWait wait)
{
    const auto job = _decoding.constFind(key);
    if (job == _decoding.constEnd())
        return {LabelPicture::State::Failed, {}};
    if (wait == LabelPictureWait::Background)
        return {LabelPicture::State::Loading, {}};
    // A paint that must have the picture waits for the worker already decoding it.
    finishDecoding(key, job->decoding.result());
    return picture(key, wait);
}

void LabelPictureStore::settle(const QString &key, const QString &asked)
{
    _loading.remove(key);
    for (const auto &promise : _waiting.take(key))
        promise->finish();
    Q_EMIT pictureSettled(asked);
}

LabelPicture LabelPictureStore::dataPicture(const QString &path, LabelPictureWait wait)
{
    // Each distinct trimmed text is one picture.
    const QString text = path.trimmed();
    if (const auto kept = _ready.find(text); kept != _ready.end()) {
        kept->lastUse = ++_uses;
        return {LabelPicture::State::Ready, kept->image};
    }
    if (_failed.contains(text))
        return {LabelPicture::State::Failed, {}};
    if (const LabelPicture decoding = decodingPicture(text, wait); decoding.state != LabelPicture::State::Failed)
        return decoding;
    if (wait == LabelPictureWait::Background)
        return decodeInBackground(text, path, {}, {});
    return decodeNow(text, {QString(), dataAddressBytes(text)}, {});
}

LabelPicture LabelPictureStore::filePicture(const QString &path, LabelPictureWait wait)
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
    if (const LabelPicture decoding = decodingPicture(path, wait); decoding.state != LabelPicture::State::Failed)
        return decoding;
    if (wait == LabelPictureWait::Background)
        return decodeInBackground(path, path, {path, {}}, failure);
    return decodeNow(path, {path, {}}, failure);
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
    if (!bytes || bytes->isEmpty()) {
        keep(path, QImage(), 0, false, failure);
        settle(path, path);
        return;
    }
    if (decodeInBackground(path, path, {QString(), *bytes}, failure).state != LabelPicture::State::Loading)
        settle(path, path);
}

QString LabelPictureStore::keyOf(const QString &path)
{
    return labelImagePathIsDataAddress(path) ? path.trimmed() : path;
}

QFuture<void> LabelPictureStore::preload(const QString &path)
{
    if (picture(path, LabelPictureWait::Background).state != LabelPicture::State::Loading)
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    _waiting[keyOf(path)].append(promise);
    return promise->future();
}

QFuture<LabelCapturePictures> LabelPictureStore::settledPictures(const QStringList &paths)
{
    // Answered once: when the last picture settles, or when the budget has passed. The promise goes with the
    // answer, so that nothing holds the pictures once the capture is done with them.
    struct Ask {
        std::optional<QPromise<LabelCapturePictures>> answer;
        LabelCapturePictures pictures;
        QStringList unsettled;
    };
    auto ask = std::make_shared<Ask>();
    ask->answer.emplace().start();
    ask->unsettled = paths;
    ask->unsettled.removeDuplicates();
    QFuture<LabelCapturePictures> answered = ask->answer->future();
    const auto answer = [ask] {
        if (!ask->answer)
            return;
        for (const QString &path : std::as_const(ask->unsettled))
            qWarning().noquote() << QStringLiteral("[LabelPictures] %1 not shown: not loaded within %2 s")
                                        .arg(shownName(keyOf(path)))
                                        .arg(decodeBudgetMs / 1000);
        ask->answer->addResult(std::exchange(ask->pictures, {}));
        ask->answer->finish();
        ask->answer.reset();
    };
    // Every picture is asked for before any is taken, in the order given (which decides which are shown when
    // not all fit in memory); each is taken as it settles, before a later one can make it give way.
    QList<std::pair<QString, QFuture<void>>> loads;
    for (const QString &path : std::as_const(ask->unsettled))
        loads.append({path, preload(path)});
    for (auto &[path, load] : loads) {
        load.then(this, [this, ask, path = path, answer] {
            ask->pictures.insert(path, picture(path, LabelPictureWait::Background).image);
            ask->unsettled.removeOne(path);
            if (ask->unsettled.isEmpty())
                answer();
        });
    }
    if (ask->unsettled.isEmpty())
        answer();
    else
        QTimer::singleShot(decodeBudgetMs, this, answer);
    return answered;
}

QFuture<LabelCapturePictures> labelPicturesForCapture(const QStringList &paths)
{
    auto answer = std::make_shared<QPromise<LabelCapturePictures>>();
    answer->start();
    QFuture<LabelCapturePictures> answered = answer->future();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [paths, answer] {
        LabelPictureStore::instance().settledPictures(paths).then([answer](const LabelCapturePictures &pictures) {
            answer->addResult(pictures);
            answer->finish();
        });
    });
    return answered;
}
