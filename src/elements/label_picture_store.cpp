/*
 * Answers each ask from the kept pictures or the recorded failures, and otherwise starts a read. A
 * web picture is downloaded first; then its header tells how much room to reserve, and the read
 * runs at once, on a worker, or waits in _waitingForRoom. A finished read goes through keep, which
 * stores the image or records a failure, and then settle, which wakes preload's waiters and tells
 * the views. The containers have no lock: the worker gets copies and hands its result back to the
 * store's thread. A reservation is released before the decoded image is counted.
 */
#include "elements/label_picture_store.h"

#include "elements/label_picture_decode.h"
#include "platform/pool_hand_off.h"
#include "platform/work_pools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace {

const LabelPicture loadingPicture{LabelPicture::State::Loading, {}, {}, 0, {}};

LabelPicture readyPicture(const KeptLabelPicture &kept)
{
    return {LabelPicture::State::Ready, kept.image, kept.size, kept.id, {}};
}

LabelPicture failedBecause(const LabelPictureFailure &why)
{
    return {LabelPicture::State::Failed, {}, {}, 0, why};
}

// Adds the places that are not there yet.
void addPlaces(LabelPictureDraws &into, const LabelPictureDraws &draws)
{
    // Without the check, a view that repaints while its picture loads would add the same place
    // again at each paint.
    for (const LabelPictureDrawn &drawn : draws) {
        if (!into.contains(drawn))
            into.append(drawn);
    }
}

} // namespace

LabelPictureStore &LabelPictureStore::instance()
{
    // A QPointer turns null when the application object deletes the store, so a later application
    // object gets a new store instead of a dangling pointer.
    static QPointer<LabelPictureStore> store;
    if (!store) {
        Q_ASSERT(QCoreApplication::instance());
        store = new LabelPictureStore(QCoreApplication::instance());
    }
    return *store;
}

LabelPictureStore::LabelPictureStore(QObject *parent) : QObject(parent) {}

LabelPictureStore::~LabelPictureStore() = default;

QString LabelPictureStore::keyOf(const QString &path)
{
    // Spaces around a data address do not make a second copy of its picture. Other paths are kept
    // as given, which is why forgetPictures trims the keys it compares.
    return labelImagePathIsDataAddress(path) ? path.trimmed() : path;
}

LabelPicture LabelPictureStore::failedPicture(const QString &key) const
{
    const auto failure = _failed.constFind(key);
    return {LabelPicture::State::Failed, {}, {}, 0, failure == _failed.constEnd() ? LabelPictureFailure{} : failure->why};
}

LabelPicture LabelPictureStore::picture(const QString &path, LabelPictureWait wait, const LabelPictureDraws &draws)
{
    const QString key = keyOf(path);
    const bool embedded = labelImagePathIsDataAddress(path);
    // Asked before the failures, because a kept picture can also have a NoRoom record from an
    // attempt to read it larger; it must still be shown.
    if (_kept.find(key))
        return keptPicture(key, path, wait, draws);
    if (!embedded && _held.contains(path))
        return failedBecause({.reason = LabelPictureFailure::Reason::Held});
    // A record that no longer holds is passed over, not erased: the new read replaces it if it
    // fails, and keep removes it if it succeeds.
    if (const auto failure = _failed.constFind(key);
        failure != _failed.constEnd() && labelPictureStillFails(*failure, key))
        return failedPicture(key);
    if (reading(key))
        return readingPicture(key, path, wait, draws);
    if (labelImagePathIsRemote(path)) {
        // Places gather here for as long as the download runs, and finishDownload hands them to
        // one decode. _loading keeps a second ask from starting a second download.
        addPlaces(_downloads[path], draws);
        if (!_loading.contains(path))
            startDownload(path);
        return loadingPicture;
    }
    // A relative path names nothing here: opening a label file made its paths absolute.
    if (!embedded && labelImagePathIsRelativeFile(path))
        return failedBecause({.reason = LabelPictureFailure::Reason::Unreadable, .fault = PictureReadFault::NoFile});
    return startReading(key, path, embedded ? LabelPictureSource() : LabelPictureSource{path, {}}, wait, draws);
}

void LabelPictureStore::holdUnlessKnown(const QString &path)
{
    if (path.trimmed().isEmpty() || labelImagePathIsDataAddress(path) || _kept.find(path) || _failed.contains(path)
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
    for (const QString &key : _kept.keys()) {
        if (paths.contains(key.trimmed()))
            _kept.drop(key);
    }
    for (auto it = _failed.begin(); it != _failed.end();)
        it = paths.contains(it.key().trimmed()) ? _failed.erase(it) : std::next(it);
    // Forgetting the written lines too lets a label opened again report its refused picture once
    // more. Reads under way are left alone, so that their waiters are still woken.
    for (auto it = _refusalsWritten.begin(); it != _refusalsWritten.end();)
        it = paths.contains(it->trimmed()) ? _refusalsWritten.erase(it) : std::next(it);
    retryRefusedPictures();
}

void LabelPictureStore::retryRefusedPictures()
{
    for (auto it = _failed.begin(); it != _failed.end();)
        it = it->why.reason == LabelPictureFailure::Reason::NoRoom ? _failed.erase(it) : std::next(it);
}

bool LabelPictureStore::makeRoom(double bytes)
{
    // Comparing the bytes before and after shows whether any picture gave way, which can happen
    // even when the room made is not enough.
    const qint64 keptBefore = _kept.bytes();
    const bool made = _budget.makeRoom(bytes, _kept, _named);
    // Memory given back may hold what was refused before.
    if (_kept.bytes() < keptBefore)
        retryRefusedPictures();
    return made;
}

bool LabelPictureStore::reading(const QString &key) const
{
    // A web picture still downloading is in _loading but does not count here: it has no Read yet.
    return _decoding.contains(key)
           || std::any_of(_waitingForRoom.cbegin(), _waitingForRoom.cend(),
                          [&key](const Read &read) { return read.key == key; });
}

bool LabelPictureStore::largerRefused(const QString &key) const
{
    const auto failure = _failed.constFind(key);
    return failure != _failed.constEnd() && failure->why.reason == LabelPictureFailure::Reason::NoRoom;
}

LabelPicture LabelPictureStore::fail(const QString &key, const LabelPictureFailureRecord &record)
{
    _failed.insert(key, record);
    const QString line = labelPictureRefusalLine(key, record.why);
    if (!line.isEmpty() && !_refusalsWritten.contains(key)) {
        _refusalsWritten.insert(key);
        qWarning().noquote() << line;
    }
    return failedPicture(key);
}

LabelPicture LabelPictureStore::refuseForRoom(Read read)
{
    read.record.why = {.reason = LabelPictureFailure::Reason::NoRoom,
                       .size = read.size,
                       .bytes = double(read.reserved),
                       .othersBytes = double(_budget.held(_kept)),
                       .limitBytes = LabelPictureBudget::budgetBytes};
    return fail(read.key, read.record);
}

LabelPicture LabelPictureStore::keep(Read read, LabelPictureDecoded decoded)
{
    // The id outlives the drop below, so that views can tell a larger decode of the same picture
    // from another picture. Zero means none was kept; new ids start at 1.
    quint64 id = 0;
    if (const KeptLabelPicture *before = _kept.find(read.key))
        id = before->id;
    // A picture decoded again takes the place of the one decoded before, and its room.
    _kept.drop(read.key);
    if (decoded.image.isNull()) {
        read.record.why = labelPictureReadFailure(decoded.fault, decoded.size, decoded.readingBytes);
        return fail(read.key, read.record);
    }
    // The image counts at its decoded size, not at what reading it took: at four bytes a pixel,
    // 1000 x 800 counts 3,200,000 bytes, however large the original is.
    const qint64 counted = decoded.image.sizeInBytes();
    if (!makeRoom(double(counted))) {
        // The refusal line takes its figure from reserved, so it must now name the image that
        // found no room, not the finished read.
        read.reserved = counted;
        return refuseForRoom(std::move(read));
    }
    // Success clears both, so a refusal after this one writes its line again.
    _failed.remove(read.key);
    _refusalsWritten.remove(read.key);
    if (id == 0)
        id = ++_pictureIds;
    // An SVG draws itself at the size asked: read again, it holds no more than that.
    const qint64 readingBytes = decoded.svg ? 0 : qint64(decoded.readingBytes);
    // A data address is read again from its text, the key.
    _kept.keep(read.key, {decoded.image, decoded.size, readingBytes, ++_uses,
                          labelImagePathIsDataAddress(read.key) ? LabelPictureSource() : read.source, id});
    return readyPicture(*_kept.find(read.key));
}

LabelPicture LabelPictureStore::startReading(const QString &key, const QString &asked,
                                             const LabelPictureSource &source, LabelPictureWait wait,
                                             const LabelPictureDraws &draws)
{
    // The header is read here, so that room is made in the order pictures are asked for: the first ones asked are
    // the ones shown when not all fit. An SVG's size takes its whole document: its room is made once it is drawn.
    const LabelPictureHeader header = readLabelPictureHeader(key, source);
    // The file is stamped before it is read. If it changes during a read that fails, the stamp no
    // longer matches and the picture is tried again. The empty atLeast asks for nothing beyond the
    // places.
    Read read{key, asked, source, labelPictureFailureNow(key), draws, {}, header.size, 0};
    if (header.fault != PictureReadFault::None) {
        read.record.why = labelPictureReadFailure(header.fault, header.size, header.bytes);
        return fail(key, read.record);
    }
    // Within the decoder's limit, as the header told.
    read.reserved = qint64(header.bytes);
    return wait == LabelPictureWait::Now ? readNow(std::move(read)) : readInBackground(std::move(read));
}

LabelPicture LabelPictureStore::readNow(Read read)
{
    // Each round blocks until one running worker is done and settles its picture. That can start
    // reads that were waiting, so the room is asked for anew each time. With nothing running, no
    // more room will come, and the read is refused.
    while (!makeRoom(double(read.reserved))) {
        if (_decoding.isEmpty())
            return refuseForRoom(std::move(read));
        // A read running may give room back once it keeps its picture at the size drawn.
        const QString key = _decoding.begin().key();
        // The key and the future are copies, because finishDecoding takes the job out of
        // _decoding. The call the worker posts for this job later finds it gone and does nothing.
        const QFuture<LabelPictureDecoded> running = _decoding.begin()->decoding;
        finishDecoding(key, running.result());
    }
    _budget.reserve(read.reserved);
    LabelPictureDecoded decoded = decodeLabelPicture(read.key, read.source, read.draws, read.atLeast);
    // Released before keep, or the picture would be counted twice: once for its read and once for
    // its image.
    _budget.release(read.reserved);
    return keep(std::move(read), std::move(decoded));
}

LabelPicture LabelPictureStore::readInBackground(Read read)
{
    // Any read already waiting goes first, even if this one is small: with a read of 200 MB in the
    // queue, one of 1 MB goes behind it. Otherwise small pictures could keep a large one waiting.
    if (_waitingForRoom.isEmpty() && makeRoom(double(read.reserved))) {
        startDecoding(std::move(read));
        return loadingPicture;
    }
    // Reads wait for room only while others run, which settle in time and call the next ones.
    if (!_decoding.isEmpty()) {
        _loading.insert(read.key);
        _waitingForRoom.append(std::move(read));
        return loadingPicture;
    }
    return refuseForRoom(std::move(read));
}

void LabelPictureStore::startDecoding(Read read)
{
    _budget.reserve(read.reserved);
    _loading.insert(read.key);
    // The number tells two decodes of one key apart. An ask with Now may finish the first and a
    // larger one may start before the first worker's call arrives; that call must not finish the
    // second job.
    const quint64 id = ++_decodeJobs;
    const QString key = read.key;
    // The picture settles in a call the worker posts, also when it is done before this function returns:
    // whoever asked has then added its waiters (preload), and every one of them is woken.
    const QFuture<LabelPictureDecoded> decoding = runOnPoolHandingOn(
        workPool(WorkPool::Pictures),
        [key, source = read.source, draws = read.draws, atLeast = read.atLeast] {
            return decodeLabelPicture(key, source, draws, atLeast);
        },
        this, [this, key, id](const QFuture<LabelPictureDecoded> &decoded) {
            if (const auto job = _decoding.constFind(key); job != _decoding.constEnd() && job->id == id)
                finishDecoding(key, decoded.result());
        });
    // The worker has its own copy of the draws, so places that arrive from now on go into later
    // and are looked at in finishDecoding.
    _decoding.insert(key, {id, decoding, std::move(read), {}});
}

void LabelPictureStore::startReadsWaitingForRoom()
{
    while (!_waitingForRoom.isEmpty()) {
        // The first read alone is tried, so the order of asking holds. When it does not fit, the
        // running reads are awaited, since finishDecoding calls this function again.
        if (makeRoom(double(_waitingForRoom.first().reserved))) {
            startDecoding(_waitingForRoom.takeFirst());
            continue;
        }
        if (!_decoding.isEmpty())
            return;
        // Taken out of the queue before settle, which would otherwise find the key still being
        // read and leave it in _loading.
        const Read read = _waitingForRoom.takeFirst();
        refuseForRoom(read);
        settle(read.key, read.asked);
    }
}

LabelPictureStore::Read LabelPictureStore::largerRead(const QString &key, const QString &asked,
                                                      const LabelPictureDraws &draws) const
{
    // The key must be kept. Its present image size becomes atLeast, so the new decode is no
    // smaller on either side, and the source is copied, so the read does not depend on the kept
    // entry staying.
    const KeptLabelPicture &kept = *_kept.find(key);
    return {key, asked, kept.source, labelPictureFailureNow(key), draws, kept.image.size(), kept.size,
            kept.readingBytes};
}

void LabelPictureStore::readLarger(const QString &key, const QString &asked, const LabelPictureDraws &draws)
{
    // A running worker cannot take new places, so they are left for a decode after it. A read
    // still in the queue can, and one decode then serves both.
    if (const auto job = _decoding.find(key); job != _decoding.end()) {
        addPlaces(job->later, draws);
        return;
    }
    for (Read &waiting : _waitingForRoom) {
        if (waiting.key == key) {
            addPlaces(waiting.draws, draws);
            return;
        }
    }
    readInBackground(largerRead(key, asked, draws));
}

void LabelPictureStore::finishDecoding(const QString &key, LabelPictureDecoded decoded)
{
    // The job leaves _decoding and gives its room back first. keep can then use that room, and a
    // larger read of the same key can start below as a new job.
    DecodeJob job = _decoding.take(key);
    _budget.release(job.read.reserved);
    const QString asked = job.read.asked;
    keep(std::move(job.read), std::move(decoded));
    // Places that asked while the worker ran, or that still wait, and need more than it made: read again.
    if (const KeptLabelPicture *kept = _kept.find(key)) {
        LabelPictureDraws pending = job.later;
        for (const Waiter &waiter : _waiting.value(key))
            addPlaces(pending, waiter.draws);
        // If the worker decoded for a place 400 px wide and a zoom has since asked for 1200 px,
        // the picture is read once more for the gathered places. When keep failed there is nothing
        // kept, and the failure stands.
        if (!keptPictureServes(*kept, pending))
            readInBackground(largerRead(key, asked, pending));
    }
    // Called after the larger read is started, so that settle sees it and lets the waiters that
    // need it go on waiting. The queue comes last, with the room this picture left.
    settle(key, asked);
    startReadsWaitingForRoom();
}

LabelPicture LabelPictureStore::readingPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                                               const LabelPictureDraws &draws)
{
    if (const auto job = _decoding.find(key); job != _decoding.end()) {
        if (wait == LabelPictureWait::Background) {
            addPlaces(job->later, draws);
            return loadingPicture;
        }
        // A paint that must have the picture waits for the worker already decoding it.
        finishDecoding(key, job->decoding.result());
        // Asked afresh, because the finished decode may have failed, or may be too small for these
        // places; picture then answers with the failure or reads it larger.
        return picture(asked, wait, draws);
    }
    // The caller has checked reading(key), and the key is not in _decoding, so it must be in the
    // queue and the search finds it.
    const auto waiting = std::find_if(_waitingForRoom.begin(), _waitingForRoom.end(),
                                      [&key](const Read &read) { return read.key == key; });
    addPlaces(waiting->draws, draws);
    if (wait == LabelPictureWait::Background)
        return loadingPicture;
    // A paint that must have the picture reads it now, without waiting its turn.
    Read read = *waiting;
    // Removed before readNow, which may finish other decodes and so start reads from the queue:
    // this one would be read twice, and the iterator would no longer be valid.
    _waitingForRoom.erase(waiting);
    readNow(read);
    // Others may have waited for this queued read through preload; no worker will report it, so
    // they are woken here.
    settle(key, read.asked);
    return picture(asked, wait, draws);
}

LabelPicture LabelPictureStore::keptPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                                            const LabelPictureDraws &draws)
{
    KeptLabelPicture &kept = *_kept.find(key);
    kept.lastUse = ++_uses;
    // After a refusal for room the smaller picture is shown as it is, or each paint would try the
    // larger read again.
    if (keptPictureServes(kept, draws) || largerRefused(key))
        return readyPicture(kept);
    if (wait == LabelPictureWait::Background) {
        // Taken before readLarger, since making room there can drop kept pictures, and the
        // reference with them.
        const LabelPicture shown = readyPicture(kept);
        readLarger(key, asked, draws);
        return shown;
    }
    if (reading(key))
        return readingPicture(key, asked, wait, draws);
    const LabelPicture read = readNow(largerRead(key, asked, draws));
    // Without room to read it larger, the picture kept stands in.
    if (const KeptLabelPicture *still = _kept.find(key))
        return readyPicture(*still);
    // Reached when the picture is no longer kept after the attempt; the answer then carries the
    // reason of the failure.
    return read;
}

void LabelPictureStore::settle(const QString &key, const QString &asked)
{
    const bool stillReading = reading(key);
    if (!stillReading)
        _loading.remove(key);
    const KeptLabelPicture *kept = _kept.find(key);
    // The list is taken out before any promise is finished: code that continues from one may call
    // preload for the same key, and its waiter then goes into a new list instead of the one being
    // walked.
    QList<Waiter> waiting = _waiting.take(key);
    for (Waiter &waiter : waiting) {
        // One whose places need the larger read under way waits for it.
        if (stillReading && kept && !keptPictureServes(*kept, waiter.draws))
            _waiting[key].append(std::move(waiter));
        else
            waiter.promise->finish();
    }
    // The views know the path as they named it, which for a data address may differ from the
    // trimmed key.
    Q_EMIT pictureSettled(asked);
}

void LabelPictureStore::startDownload(const QString &path)
{
    // Marked before the source is called, so that further asks for the path add their places and
    // start nothing. The path is trimmed for the request alone; its key stays as given.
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
    // Cleared here because the download is over; readInBackground marks the path again if a decode
    // follows.
    _loading.remove(path);
    const LabelPictureDraws draws = _downloads.take(path);
    if (!bytes || bytes->isEmpty()) {
        // The failure is recorded before settle, so that views repainting on the signal find it
        // and do not start the download again. Its time starts the 15-second pause.
        fail(path, labelPictureFailureNow(path, {.reason = LabelPictureFailure::Reason::NotDownloaded}));
        settle(path, path);
        return;
    }
    // In the background an answer other than Loading means that the read failed at once. No decode
    // will finish later to settle it, so it is settled here.
    if (startReading(path, path, {QString(), *bytes}, LabelPictureWait::Background, draws).state
        != LabelPicture::State::Loading)
        settle(path, path);
}

QFuture<void> LabelPictureStore::preload(const QString &path, const LabelPictureDraws &draws)
{
    picture(path, LabelPictureWait::Background, draws);
    const QString key = keyOf(path);
    const KeptLabelPicture *kept = _kept.find(key);
    // Not loading means ready or failed, and either completes the future. A kept picture too small
    // for these places while a larger read runs does not.
    if (!_loading.contains(key) || (kept && keptPictureServes(*kept, draws)))
        return QtFuture::makeReadyFuture();
    // Shared, because a QPromise cannot be copied, while finishDecoding reads the list of waiters
    // by value.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    _waiting[key].append({promise, draws});
    return promise->future();
}
