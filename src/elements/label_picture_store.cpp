#include "elements/label_picture_store.h"

#include "model/picture_limits.h"
#include "model/picture_reader.h"
#include "platform/pool_hand_off.h"
#include "platform/timer_scheduler.h"
#include "platform/work_pools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <algorithm>
#include <cmath>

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

const LabelPicture failedPicture{LabelPicture::State::Failed, {}, {}, 0};
const LabelPicture loadingPicture{LabelPicture::State::Loading, {}, {}, 0};

// Adds the places that are not there yet.
void addPlaces(LabelPictureDraws &into, const LabelPictureDraws &draws)
{
    for (const LabelPictureDrawn &drawn : draws) {
        if (!into.contains(drawn))
            into.append(drawn);
    }
}

} // namespace

QSize labelPictureDecodedSize(QSize own, const LabelPictureDraws &draws)
{
    if (own.isEmpty() || draws.isEmpty())
        return own;
    // Device pixels a place draws for each of the picture's own: the most any place needs.
    double scale = 0;
    for (const LabelPictureDrawn &drawn : draws) {
        const double across = drawn.box.width() / own.width();
        const double down = drawn.box.height() / own.height();
        scale = std::max(scale, drawn.fit == LabelImageFit::Cover ? std::max(across, down) : std::min(across, down));
    }
    if (!(scale < 1))
        return own;
    // The allowance keeps a side of exactly 700.0000001 pixels from becoming 701.
    const auto side = [scale](int length) { return std::clamp(int(std::ceil(length * scale - 1e-6)), 1, length); };
    return {side(own.width()), side(own.height())};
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

LabelPictureStore::LabelPictureStore(QObject *parent) : QObject(parent) {}

LabelPictureStore::~LabelPictureStore() = default;

LabelPicture LabelPictureStore::failedFor(const QString &key) const
{
    const auto failure = _failed.constFind(key);
    if (failure == _failed.constEnd() || failure->tooLargeBytes <= 0)
        return failedPicture;
    LabelPicture failed = failedPicture;
    failed.size = failure->tooLargeSize;
    failed.tooLargeBytes = failure->tooLargeBytes;
    failed.limitBytes = failure->limitBytes;
    failed.tooLargeAlone = failure->tooLargeAlone;
    return failed;
}

LabelPicture LabelPictureStore::picture(const QString &path, LabelPictureWait wait, const LabelPictureDraws &draws)
{
    if (labelImagePathIsDataAddress(path))
        return dataPicture(path, wait, draws);
    if (_ready.contains(path))
        return keptPicture(path, path, wait, draws);
    if (_held.contains(path))
        return failedPicture;
    return labelImagePathIsRemote(path) ? webPicture(path, draws) : filePicture(path, wait, draws);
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
    _readyBytes -= kept->counted;
    _ready.erase(kept);
}

bool LabelPictureStore::makeRoom(qint64 bytes)
{
    // A picture past the whole budget never fits (and a size a header makes up cannot overflow the sums below).
    if (bytes > budgetBytes)
        return false;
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
            freeable += it->counted;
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

bool LabelPictureStore::serves(const Kept &kept, const LabelPictureDraws &draws) const
{
    if (draws.isEmpty())
        return true;
    const QSize wanted = labelPictureDecodedSize(kept.size, draws);
    return kept.image.width() >= wanted.width() && kept.image.height() >= wanted.height();
}

LabelPictureStore::Decoded LabelPictureStore::decode(const QString &key, const Encoded &encoded,
                                                     const LabelPictureDraws &draws, QSize atLeast)
{
    PictureReader source(encoded.filePath, labelImagePathIsDataAddress(key) ? dataAddressBytes(key) : encoded.bytes);
    Decoded decoded;
    decoded.size = source.size();
    decoded.bytes = source.decodedBytesAhead();
    decoded.image = source.read(labelPictureDecodedSize(decoded.size, draws).expandedTo(atLeast));
    if (!decoded.size.isValid())
        decoded.size = decoded.image.size();
    decoded.bytes = std::max(decoded.bytes, decoded.image.sizeInBytes());
    return decoded;
}

LabelPicture LabelPictureStore::keep(const QString &key, Decoded decoded, qint64 announced, bool refused,
                                     Failure failure, const Encoded &encoded)
{
    // A picture decoded again takes the place of the one decoded before, and its room.
    quint64 id = 0;
    if (const auto before = _ready.constFind(key); before != _ready.constEnd()) {
        id = before->id;
        drop(key);
    }
    // What decoding showed is checked again when the header told less (or nothing).
    const qint64 counted = std::max(announced, decoded.bytes);
    if (!decoded.image.isNull() && counted > announced && !makeRoom(counted)) {
        refused = true;
        decoded.image = QImage();
    }
    if (decoded.image.isNull()) {
        failure.pastBudget = refused;
        // Too large to hold: past the budget, or past what the decoder may take at the picture's own size.
        const qint64 decodeLimit = qint64(pictureDecodeMaxMegabytes) * megabyte;
        if (refused || decoded.bytes > decodeLimit) {
            failure.tooLargeSize = decoded.size;
            failure.tooLargeBytes = counted;
            failure.limitBytes = refused ? budgetBytes : decodeLimit;
            failure.tooLargeAlone = !refused || counted > budgetBytes;
        }
        if (refused && !_refusalsWritten.contains(key)) {
            _refusalsWritten.insert(key);
            qWarning().noquote() << QStringLiteral("[LabelPictures] %1 not shown: its %2 MB are past the %3 MB "
                                                   "kept for pictures")
                                        .arg(shownName(key))
                                        .arg((counted + megabyte - 1) / megabyte)
                                        .arg(budgetBytes / megabyte);
        }
        _failed.insert(key, failure);
        return failedFor(key);
    }
    _failed.remove(key);
    _refusalsWritten.remove(key);
    // A data address is read again from its text, the key.
    if (id == 0)
        id = ++_pictureIds;
    _ready.insert(key, Kept{decoded.image, decoded.size, counted, ++_uses,
                            labelImagePathIsDataAddress(key) ? Encoded() : encoded, id});
    _readyBytes += counted;
    return {LabelPicture::State::Ready, decoded.image, decoded.size, id};
}

LabelPicture LabelPictureStore::decodeNow(const QString &key, const Encoded &encoded, Failure failure,
                                          const LabelPictureDraws &draws)
{
    // An SVG's size takes its whole document: it is read once, by the decode, and its room made then.
    PictureReader header(encoded.filePath, labelImagePathIsDataAddress(key) ? dataAddressHead(key) : encoded.bytes);
    const qint64 needed = header.isSvg() ? 0 : header.decodedBytesAhead();
    const bool refused = needed > 0 && !makeRoom(needed);
    return keep(key, refused ? Decoded{QImage(), header.size(), needed} : decode(key, encoded, draws, {}), needed,
                refused, failure, encoded);
}

LabelPicture LabelPictureStore::decodeInBackground(const QString &key, const QString &asked, Encoded encoded,
                                                   Failure failure, const LabelPictureDraws &draws)
{
    // The header is read here, so that room is made in the order pictures are asked for: the first ones
    // asked are the ones shown when not all fit. A data address gives its header from its first bytes. An SVG's
    // size takes its whole document: its room is made once the worker has drawn it.
    PictureReader header(encoded.filePath, labelImagePathIsDataAddress(key) ? dataAddressHead(key) : encoded.bytes);
    // What cannot be opened or is no picture fails at once.
    if (!header.canRead())
        return keep(key, {}, 0, false, failure, encoded);
    const qint64 needed = header.isSvg() ? 0 : header.decodedBytesAhead();
    if (needed > 0 && !makeRoom(needed))
        return keep(key, {QImage(), header.size(), needed}, needed, true, failure, encoded);
    startDecoding(key, asked, std::move(encoded), failure, needed, draws, {});
    return loadingPicture;
}

void LabelPictureStore::startDecoding(const QString &key, const QString &asked, Encoded encoded, Failure failure,
                                      qint64 reserved, const LabelPictureDraws &draws, QSize atLeast)
{
    _reservedBytes += reserved;
    _loading.insert(key);
    const quint64 id = ++_decodeJobs;
    // The picture settles in a call the worker posts, also when it is done before this function returns:
    // whoever asked has then added its waiters (preload), and every one of them is woken.
    const QFuture<Decoded> decoding = runOnPoolHandingOn(
        workPool(WorkPool::Pictures), [key, encoded, draws, atLeast] { return decode(key, encoded, draws, atLeast); }, this,
        [this, key, id](const QFuture<Decoded> &decoded) {
            if (const auto job = _decoding.constFind(key); job != _decoding.constEnd() && job->id == id)
                finishDecoding(key, decoded.result());
        });
    _decoding.insert(key, {id, decoding, reserved, asked, failure, std::move(encoded), {}});
}

void LabelPictureStore::decodeLarger(const QString &key, const QString &asked, const LabelPictureDraws &draws)
{
    if (const auto job = _decoding.find(key); job != _decoding.end()) {
        addPlaces(job->later, draws);
        return;
    }
    const Kept &kept = _ready[key];
    startDecoding(key, asked, kept.encoded, failureNow(key), 0, draws, kept.image.size());
}

LabelPictureStore::Failure LabelPictureStore::failureNow(const QString &key)
{
    Failure failure;
    if (labelImagePathIsDataAddress(key))
        return failure;
    if (labelImagePathIsRemote(key)) {
        failure.failedAtMs = programTimers().nowMs();
        return failure;
    }
    const QFileInfo file(key);
    failure.fileModified = file.lastModified();
    failure.fileSize = file.size();
    return failure;
}

void LabelPictureStore::finishDecoding(const QString &key, Decoded decoded)
{
    const DecodeJob job = _decoding.take(key);
    _reservedBytes -= job.needed;
    keep(key, std::move(decoded), job.needed, false, job.failure, job.encoded);
    // Places that asked while the worker ran, or that still wait, and need more than it made: decoded again.
    if (const auto kept = _ready.constFind(key); kept != _ready.constEnd()) {
        LabelPictureDraws pending = job.later;
        for (const Waiter &waiter : _waiting.value(key))
            addPlaces(pending, waiter.draws);
        if (!serves(*kept, pending))
            startDecoding(key, job.asked, kept->encoded, failureNow(key), 0, pending, kept->image.size());
    }
    settle(key, job.asked);
}

LabelPicture LabelPictureStore::decodingPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                                                const LabelPictureDraws &draws)
{
    const auto job = _decoding.find(key);
    if (job == _decoding.end())
        return failedPicture;
    if (wait == LabelPictureWait::Background) {
        addPlaces(job->later, draws);
        return loadingPicture;
    }
    // A paint that must have the picture waits for the worker already decoding it.
    finishDecoding(key, job->decoding.result());
    return picture(asked, wait, draws);
}

LabelPicture LabelPictureStore::keptPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                                            const LabelPictureDraws &draws)
{
    Kept &kept = _ready[key];
    kept.lastUse = ++_uses;
    const LabelPicture shown{LabelPicture::State::Ready, kept.image, kept.size, kept.id};
    if (serves(kept, draws))
        return shown;
    if (wait == LabelPictureWait::Background) {
        decodeLarger(key, asked, draws);
        return shown;
    }
    if (const auto job = _decoding.constFind(key); job != _decoding.constEnd()) {
        finishDecoding(key, job->decoding.result());
        return picture(asked, wait, draws);
    }
    const Encoded encoded = kept.encoded;
    return keep(key, decode(key, encoded, draws, kept.image.size()), 0, false, failureNow(key), encoded);
}

void LabelPictureStore::settle(const QString &key, const QString &asked)
{
    const bool decoding = _decoding.contains(key);
    if (!decoding)
        _loading.remove(key);
    const auto kept = _ready.constFind(key);
    QList<Waiter> waiting = _waiting.take(key);
    for (Waiter &waiter : waiting) {
        // One whose places need the larger decode running now waits for it.
        if (decoding && kept != _ready.constEnd() && !serves(*kept, waiter.draws))
            _waiting[key].append(std::move(waiter));
        else
            waiter.promise->finish();
    }
    Q_EMIT pictureSettled(asked);
}

LabelPicture LabelPictureStore::dataPicture(const QString &path, LabelPictureWait wait, const LabelPictureDraws &draws)
{
    // Each distinct trimmed text is one picture.
    const QString text = path.trimmed();
    if (_ready.contains(text))
        return keptPicture(text, path, wait, draws);
    if (_failed.contains(text))
        return failedFor(text);
    if (const LabelPicture decoding = decodingPicture(text, path, wait, draws);
        decoding.state != LabelPicture::State::Failed)
        return decoding;
    if (wait == LabelPictureWait::Background)
        return decodeInBackground(text, path, {}, {}, draws);
    return decodeNow(text, {}, {}, draws);
}

LabelPicture LabelPictureStore::filePicture(const QString &path, LabelPictureWait wait, const LabelPictureDraws &draws)
{
    // A relative path names nothing here: opening a label file made its paths absolute.
    if (labelImagePathIsRelativeFile(path))
        return failedPicture;
    const Failure failure = failureNow(path);
    if (const auto it = _failed.constFind(path);
        it != _failed.constEnd() && it->fileModified == failure.fileModified && it->fileSize == failure.fileSize)
        return failedFor(path);
    if (const LabelPicture decoding = decodingPicture(path, path, wait, draws);
        decoding.state != LabelPicture::State::Failed)
        return decoding;
    if (wait == LabelPictureWait::Background)
        return decodeInBackground(path, path, {path, {}}, failure, draws);
    return decodeNow(path, {path, {}}, failure, draws);
}

LabelPicture LabelPictureStore::webPicture(const QString &path, const LabelPictureDraws &draws)
{
    if (_loading.contains(path)) {
        if (const auto job = _decoding.find(path); job != _decoding.end())
            addPlaces(job->later, draws);
        else
            addPlaces(_downloadDraws[path], draws);
        return loadingPicture;
    }
    if (const auto it = _failed.constFind(path);
        it != _failed.constEnd() && (it->pastBudget || programTimers().nowMs() - it->failedAtMs <= webRetryPauseMs))
        return failedFor(path);
    addPlaces(_downloadDraws[path], draws);
    startDownload(path);
    return loadingPicture;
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
    const LabelPictureDraws draws = _downloadDraws.take(path);
    const Failure failure = failureNow(path);
    if (!bytes || bytes->isEmpty()) {
        keep(path, {}, 0, false, failure, {});
        settle(path, path);
        return;
    }
    if (decodeInBackground(path, path, {QString(), *bytes}, failure, draws).state != LabelPicture::State::Loading)
        settle(path, path);
}

QString LabelPictureStore::keyOf(const QString &path)
{
    return labelImagePathIsDataAddress(path) ? path.trimmed() : path;
}

QFuture<void> LabelPictureStore::preload(const QString &path, const LabelPictureDraws &draws)
{
    picture(path, LabelPictureWait::Background, draws);
    const QString key = keyOf(path);
    const auto kept = _ready.constFind(key);
    if (!_loading.contains(key) || (kept != _ready.constEnd() && serves(*kept, draws)))
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    _waiting[key].append({promise, draws});
    return promise->future();
}

QFuture<LabelCapturePictures> LabelPictureStore::settledPictures(const QStringList &paths,
                                                                 const LabelCapturePictureDraws &draws)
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
        loads.append({path, preload(path, draws.value(path, {labelPictureWhole}))});
    for (auto &[path, load] : loads) {
        load.then(this, [this, ask, path = path, places = draws.value(path, {labelPictureWhole}), answer] {
            const LabelPicture settled = picture(path, LabelPictureWait::Background, places);
            if (settled.state == LabelPicture::State::Ready || settled.tooLargeBytes > 0)
                ask->pictures.insert(path, settled);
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

QFuture<LabelCapturePictures> labelPicturesForCapture(const QStringList &paths, const LabelCapturePictureDraws &draws)
{
    auto answer = std::make_shared<QPromise<LabelCapturePictures>>();
    answer->start();
    QFuture<LabelCapturePictures> answered = answer->future();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [paths, draws, answer] {
        LabelPictureStore::instance()
            .settledPictures(paths, draws)
            .then([answer](const LabelCapturePictures &pictures) {
                answer->addResult(pictures);
                answer->finish();
            });
    });
    return answered;
}
