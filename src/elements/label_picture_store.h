#pragma once

#include "model/label_picture_path.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QSizeF>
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

// How a picture fills its box: Cover scales it until it fills the box and cuts off the overflow (image
// elements, preset tiles); Contain scales it until it just fits, centred (label backgrounds).
enum class LabelImageFit { Cover, Contain };

// One place a picture is drawn: its box in device pixels and how the picture fills it.
struct LabelPictureDrawn {
    QSizeF box;
    LabelImageFit fit = LabelImageFit::Contain;
    bool operator==(const LabelPictureDrawn &) const = default;
};
// The places a picture is drawn.
using LabelPictureDraws = QList<LabelPictureDrawn>;
// A place that draws the picture at its own size, whatever that is: for one who does not know where it is drawn.
inline const LabelPictureDrawn labelPictureWhole{QSizeF(qInf(), qInf()), LabelImageFit::Contain};

// The size a picture of its own size `own` is decoded at for the places it is drawn: large enough that each
// place has a decoded pixel for every device pixel it covers, never larger than the picture itself (a small
// decode is never stretched where the file has more pixels). No place: its own size.
QSize labelPictureDecodedSize(QSize own, const LabelPictureDraws &draws);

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
    // Set when Failed because the picture is too large to hold: what it takes at its own size (and that size, where
    // its header told it) and the limit it is past, alone (past the budget or the decoder's limit by itself) or beside
    // the pictures the open labels keep.
    qint64 tooLargeBytes = 0;
    qint64 limitBytes = 0;
    bool tooLargeAlone = true;
};

// The pictures a capture draws, by the path as its elements name it; a picture that is not Ready is drawn broken,
// and one refused as too large to hold is there with its size and limit, so that the capture can say so.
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
// Every decoded picture shares one memory budget, in which each counts for its whole size, however small it is
// decoded: what a label may show does not depend on how large it is drawn. To make room for a new one, pictures
// that no open label names give way, least recently used first; a picture that still does not fit shows as failed,
// with one console line, until it is tried again (the labels changed, or a closed label's pictures were forgotten).
// Pictures never push each other out while labels name them, so a label with more than the budget cannot make every
// frame decode its pictures again.
class LabelPictureStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 budgetBytes = 512LL * 1024 * 1024;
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
    // still loading then is left out, with one console line.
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

    // A failed file is tried again once it changes on disk, a failed web picture after a pause, a picture
    // refused for memory once memory is given back.
    struct Failure {
        qint64 failedAtMs = 0; // on the program's timers
        QDateTime fileModified;
        qint64 fileSize = -1;
        bool pastBudget = false;
        // A picture too large to hold: its own size and bytes, and the limit it is past (the budget, or the
        // decoder's limit).
        QSize tooLargeSize;
        qint64 tooLargeBytes = 0;
        qint64 limitBytes = 0;
        bool tooLargeAlone = true;
    };
    // The failed picture of a key, with why where it was too large.
    LabelPicture failedFor(const QString &key) const;
    // Where the encoded picture is: a file path, or the bytes of a download (a data address's bytes are read from
    // its text, the key).
    struct Encoded {
        QString filePath;
        QByteArray bytes;
    };
    // A picture as a decode gives it: the image at the size asked for, and the picture's own size and bytes.
    struct Decoded {
        QImage image;
        QSize size;
        qint64 bytes = 0;
    };
    struct Kept {
        QImage image;
        QSize size;
        // What it counts in the budget: its whole size, as its header told or its decode showed.
        qint64 counted = 0;
        quint64 lastUse = 0;
        // Read again for a larger decode.
        Encoded encoded;
        quint64 id = 0;
    };
    // Decodes the picture for the places, at least at `atLeast`; on any thread.
    static Decoded decode(const QString &key, const Encoded &encoded, const LabelPictureDraws &draws, QSize atLeast);
    LabelPicture dataPicture(const QString &path, LabelPictureWait wait, const LabelPictureDraws &draws);
    LabelPicture filePicture(const QString &path, LabelPictureWait wait, const LabelPictureDraws &draws);
    LabelPicture webPicture(const QString &path, const LabelPictureDraws &draws);
    // The kept picture of the key, decoded again larger where the places need more than it has: with Now before
    // this returns, in the background otherwise (the kept one stands in meanwhile).
    LabelPicture keptPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                             const LabelPictureDraws &draws);
    void startDownload(const QString &path);
    void finishDownload(const QString &path, const std::optional<QByteArray> &bytes);
    // Decodes the picture under the key at once and keeps it, or records why it failed.
    LabelPicture decodeNow(const QString &key, const Encoded &encoded, Failure failure, const LabelPictureDraws &draws);
    // The same on a worker thread: the header is read and room is made here (a picture past the budget fails
    // at once; an SVG's room is made once it is drawn), the picture is decoded there and kept here; then the key
    // settles and `asked` (the path as the views name it) is announced. Loading meanwhile.
    LabelPicture decodeInBackground(const QString &key, const QString &asked, Encoded encoded, Failure failure,
                                    const LabelPictureDraws &draws);
    // Starts the worker that decodes the picture of the key, with `reserved` bytes of room promised to it.
    void startDecoding(const QString &key, const QString &asked, Encoded encoded, Failure failure, qint64 reserved,
                       const LabelPictureDraws &draws, QSize atLeast);
    // Decodes a kept picture again, larger, for the places, in the background; a decode already running takes
    // the places on for the one after it.
    void decodeLarger(const QString &key, const QString &asked, const LabelPictureDraws &draws);
    // What a failure of the picture is recorded with now: its file as it is, or the time for a web address.
    static Failure failureNow(const QString &key);
    // The key under which the picture of a path is kept and waited for.
    static QString keyOf(const QString &path);
    // The picture of a key being decoded in the background: Loading, or with Now the picture once the worker
    // is done; Failed when no worker decodes it.
    LabelPicture decodingPicture(const QString &key, const QString &asked, LabelPictureWait wait,
                                 const LabelPictureDraws &draws);
    void finishDecoding(const QString &key, Decoded decoded);
    // Keeps a decoded picture (in the place of one decoded before) when room can be made for it, or records why
    // it failed.
    LabelPicture keep(const QString &key, Decoded decoded, qint64 announced, bool refused, Failure failure,
                      const Encoded &encoded);
    // The kept picture serves every place in draws (none asks for nothing).
    bool serves(const Kept &kept, const LabelPictureDraws &draws) const;
    // Wakes those waiting for the key whose places the kept picture serves (all of them when it failed), and
    // tells the views that show `asked` to repaint.
    void settle(const QString &key, const QString &asked);
    bool makeRoom(qint64 bytes);
    void drop(const QString &key);

    LabelWebPictureSource _webSource;
    std::function<QSet<QString>()> _named;
    QHash<QString, Kept> _ready;
    qint64 _readyBytes = 0;
    // Room promised to pictures being decoded on worker threads.
    qint64 _reservedBytes = 0;
    struct DecodeJob {
        quint64 id = 0;
        QFuture<Decoded> decoding;
        qint64 needed = 0;
        QString asked;
        Failure failure;
        Encoded encoded;
        // Places asked for once the worker had started, for a decode after this one.
        LabelPictureDraws later;
    };
    // Places asked for while a web picture downloads.
    QHash<QString, LabelPictureDraws> _downloadDraws;
    QHash<QString, DecodeJob> _decoding;
    quint64 _decodeJobs = 0;
    quint64 _uses = 0;
    quint64 _pictureIds = 0;
    QHash<QString, Failure> _failed;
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
