#pragma once

#include "elements/label_picture_budget.h"
#include "elements/label_picture_decode.h"
#include "elements/label_picture_failure.h"
#include "elements/label_pictures_kept.h"
#include "model/label_picture_path.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QPromise;

// Where the picture store gets a web picture from: the painting layer does no networking itself. The
// source starts loading the address and calls done once, later, on this thread, with the bytes or with none when
// the download failed; it calls nothing once context is gone. The app installs the services' downloader.
using LabelWebPictureSource =
    std::function<void(const QString &address, QObject *context, std::function<void(std::optional<QByteArray>)> done)>;

// What a picture view shows for a path right now.
struct LabelPicture {
    enum class State { Loading, Ready, Failed };
    State state = State::Failed;
    // Set when Ready: decoded at the size asked for, or larger; while a larger decode is made for a view that
    // paints without waiting, the one decoded before stands in.
    QImage image;
    // The picture's own size, in which the part to draw is measured, whatever size it is decoded at.
    QSize size;
    // The same for every decode of one picture while it is kept: what a view made of one decode can stand in
    // while it makes what it needs of the next.
    quint64 id = 0;
    // Set when Failed: why.
    LabelPictureFailure failure;
};

// The pictures a capture draws, by the path as its elements name it, each Ready, or Failed with why, so that the
// capture can say so instead of drawing a broken mark.
using LabelCapturePictures = QHash<QString, LabelPicture>;
// Where a capture draws each picture, by the path as its elements name it.
using LabelCapturePictureDraws = QHash<QString, LabelPictureDraws>;

// How an ask for a picture that is not decoded yet is answered: Now decodes it before the ask returns (an
// export or a print needs the whole picture in its one paint); Background decodes it on a worker thread and
// answers Loading meanwhile, whatever its size, so that no picture stalls the window (pictureSettled then tells
// the views to repaint). Web pictures always load in the background.
enum class LabelPictureWait { Now, Background };

// Loads and keeps the pictures that labels name: data addresses, local files and web pictures. Each is read
// and decoded on first use, on a worker thread when asked in the background; a web picture loads through the
// installed web source. pictureSettled tells the views to repaint. Lives on the GUI thread, owned by the
// application object.
//
// A picture is decoded no larger than the places that ask for it draw it (fresh memory is slow to take, and a
// picture of 7900 px a side takes 238 MB whole). When a place needs it larger (a zoom, a print at the printer's
// dots), it is decoded again at the larger size from its file, its data address or its downloaded bytes, and
// the larger decode takes the smaller one's place; it never shrinks while kept.
//
// Decoded pictures share one memory budget (LabelPictureBudget): each kept picture counts at the size it is decoded
// at, and a picture being read counts at its whole size while its decoder may hold it so. A read that finds no room
// while others run waits for them, in the order pictures were asked for, so that a label of many photos drawn small
// reads them a few at a time; one that finds no room once nothing else is read fails for memory. To make room,
// pictures that no open label names give way, least recently used first; pictures never push each other out while
// labels name them, so a label with more than the budget cannot make every frame decode its pictures again. A
// picture that cannot be shown (LabelPictureFailure: unreadable, too large, no room, not downloaded) shows as failed
// until it is worth trying again; those too large or without room say so in one console line.
class LabelPictureStore : public QObject {
    Q_OBJECT
public:
    // How long a capture waits for its pictures: far more than the largest picture within the memory budget
    // takes to download and decode.
    static constexpr int decodeBudgetMs = 30'000;

    static LabelPictureStore &instance();

    // The picture of the path used exactly as given (a web address starts loading on the first ask), decoded
    // for the places it is drawn.
    LabelPicture picture(const QString &path, LabelPictureWait wait = LabelPictureWait::Now,
                         const LabelPictureDraws &draws = {labelPictureWhole});
    // Starts loading the picture of the path for those places in the background; completes when it is ready
    // at a size that serves them or has failed. It never fails itself.
    QFuture<void> preload(const QString &path, const LabelPictureDraws &draws = {labelPictureWhole});
    // Loads the pictures of the paths for a capture that draws them where `draws` says (at their own size where
    // it says nothing) and answers with each once it has settled, or once the decode budget has passed: a picture
    // still loading then is answered as not loaded in time, with one console line. A picture kept smaller than the
    // capture draws it, for want of room to read it larger, is answered as failed for memory.
    QFuture<LabelCapturePictures> settledPictures(const QStringList &paths, const LabelCapturePictureDraws &draws = {});
    // Nothing is being downloaded or decoded.
    bool idle() const { return _loading.isEmpty(); }
    // Tells the views that show the path to repaint: its picture, or a new size of it, can now be drawn.
    void announceSettled(const QString &path) { Q_EMIT pictureSettled(path); }

    // A picture path that arrived from outside (another program's clipboard text) and has not been read
    // yet is held: it shows as failed and nothing is read from it until it is released (saving decides
    // what such a path may become). Paths already read or loading stay as they are.
    void holdUnlessKnown(const QString &path);
    void release(const QString &path);
    bool isHeld(const QString &path) const { return _held.contains(path); }

    // Installed once at start-up; without a source every web picture fails.
    void setWebSource(LabelWebPictureSource source) { _webSource = std::move(source); }
    // The trimmed paths that open labels name, asked only when a picture needs room. Without it every
    // kept picture counts as named (nothing gives way).
    void setNamedPictures(std::function<QSet<QString>()> named) { _named = std::move(named); }
    // Drops the decoded pictures of these trimmed paths (those of a closed label that no open label names);
    // pictures refused for memory are tried again on their next use.
    void forgetPictures(const QSet<QString> &paths);
    // Pictures refused for memory are tried again on their next use: the labels changed, and what they
    // name may fit now. A picture refused again writes no second console line.
    void retryRefusedPictures();

Q_SIGNALS:
    // The picture of the path has finished loading or has failed (or a new size of it is ready to draw); with an
    // empty path, an element drawn on a worker thread for the views is ready to draw.
    void pictureSettled(const QString &path);

private:
    explicit LabelPictureStore(QObject *parent);
    ~LabelPictureStore() override;

    // One read of a picture: what it reads, for which places (at least as large as `atLeast`), the picture's own size
    // where its header told, and the room it holds while it runs.
    struct Read {
        QString key;
        // The path as the views name it, announced when the read settles.
        QString asked;
        LabelPictureSource source;
        // The picture's file as it was when asked for: a failure is recorded with it.
        LabelPictureFailureRecord record;
        LabelPictureDraws draws;
        QSize atLeast;
        QSize size;
        qint64 reserved = 0;
    };
    struct DecodeJob {
        quint64 id = 0;
        QFuture<LabelPictureDecoded> decoding;
        Read read;
        // Places asked for once the worker had started, for a decode after this one.
        LabelPictureDraws later;
    };

    // The key under which the picture of a path is kept and waited for.
    static QString keyOf(const QString &path);
    LabelPicture failedPicture(const QString &key) const;
    // The kept picture of the key, decoded again larger where the places need more than it has: with Now before
    // this returns, in the background otherwise (the kept one stands in meanwhile, and also when there is no room
    // to read it larger).
    LabelPicture keptPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                             const LabelPictureDraws &draws);
    // A picture being read or waiting for room: Loading, or with Now the picture once read.
    LabelPicture readingPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                                const LabelPictureDraws &draws);
    // Reads the header of a picture not kept: what it tells against the picture fails at once; otherwise the
    // picture is read now or in the background.
    LabelPicture startReading(const QString &key, const QString &asked, const LabelPictureSource &source,
                              LabelPictureWait wait, const LabelPictureDraws &draws);
    // Reads on this thread once there is room, waiting for the reads running meanwhile.
    LabelPicture readNow(Read read);
    // Starts the read on a worker when there is room and no read before it waits for room; waits for room while
    // other reads run; fails for memory otherwise. Loading unless it failed.
    LabelPicture readInBackground(Read read);
    void startDecoding(Read read);
    // Reads a kept picture again, larger, for the places, in the background; a read already under way takes the
    // places on.
    void readLarger(const QString &key, const QString &asked, const LabelPictureDraws &draws);
    Read largerRead(const QString &key, const QString &asked, const LabelPictureDraws &draws) const;
    void finishDecoding(const QString &key, LabelPictureDecoded decoded);
    // Starts the reads waiting for room, in order, as far as room is made; once nothing else is read, the next one
    // that finds no room fails for memory.
    void startReadsWaitingForRoom();
    // Keeps a decoded picture (in the place of one decoded before) when room can be made for it, or records why it
    // failed.
    LabelPicture keep(Read read, LabelPictureDecoded decoded);
    // Records why the picture of the key failed, with one console line where the reason takes one.
    LabelPicture fail(const QString &key, const LabelPictureFailureRecord &record);
    LabelPicture refuseForRoom(Read read);
    // A read of the key is running or waiting for room.
    bool reading(const QString &key) const;
    // The kept picture of the key could not be read larger for want of room, until refusals are tried again.
    bool largerRefused(const QString &key) const;
    bool makeRoom(double bytes);
    // Wakes those waiting for the key whose places the kept picture serves (all of them when it failed, or when no
    // larger read is under way), and tells the views that show `asked` to repaint.
    void settle(const QString &key, const QString &asked);
    void startDownload(const QString &path);
    void finishDownload(const QString &path, const std::optional<QByteArray> &bytes);
    // The picture as a capture that draws it at `places` takes it once settled.
    LabelPicture pictureForCapture(const QString &path, const LabelPictureDraws &places);

    LabelWebPictureSource _webSource;
    std::function<QSet<QString>()> _named;
    KeptLabelPictures _kept;
    LabelPictureBudget _budget;
    QHash<QString, DecodeJob> _decoding;
    // Reads waiting for room, in the order they were asked for.
    QList<Read> _waitingForRoom;
    // Places asked for while a web picture downloads, by its path.
    QHash<QString, LabelPictureDraws> _downloads;
    quint64 _decodeJobs = 0;
    quint64 _uses = 0;
    quint64 _pictureIds = 0;
    QHash<QString, LabelPictureFailureRecord> _failed;
    QSet<QString> _refusalsWritten;
    QSet<QString> _loading;
    QSet<QString> _held;
    struct Waiter {
        std::shared_ptr<QPromise<void>> promise;
        LabelPictureDraws draws;
    };
    QHash<QString, QList<Waiter>> _waiting;
};

// The store's settledPictures for a capture on any thread: the store is asked on its own thread.
QFuture<LabelCapturePictures> labelPicturesForCapture(const QStringList &paths,
                                                      const LabelCapturePictureDraws &draws = {});
