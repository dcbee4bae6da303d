#pragma once

#include "model/label_picture_path.h"
#include "platform/drawing_threads.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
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
    QImage image; // set when Ready
};

// The pictures a capture draws, by the path as its elements name it; a null picture is drawn broken.
using LabelCapturePictures = QHash<QString, QImage>;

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
// Every decoded picture shares one memory budget. To make room for a new one, pictures that no open label
// names give way, least recently used first; a picture that still does not fit shows as failed, with one
// console line, until it is tried again (the labels changed, or a closed label's pictures were forgotten). Pictures
// never push each other out while labels name them, so a label with more than the budget cannot make every frame decode
// its pictures again.
class LabelPictureStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 budgetBytes = 512LL * 1024 * 1024;
    // How long a capture waits for its pictures: far more than the largest picture within the memory budget
    // takes to download and decode.
    static constexpr int decodeBudgetMs = 30'000;

    static LabelPictureStore &instance();

    // The picture of the path used exactly as given (a web address starts loading on the first ask).
    LabelPicture picture(const QString &path, LabelPictureWait wait = LabelPictureWait::Now);
    // Starts loading the picture of the path in the background; completes when it is ready or has failed.
    // It never fails itself.
    QFuture<void> preload(const QString &path);
    // Loads the pictures of the paths for a capture and answers with each once it has settled, or once the
    // decode budget has passed: a picture still loading then is left out, with one console line.
    QFuture<LabelCapturePictures> settledPictures(const QStringList &paths);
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
    };
    struct Kept {
        QImage image;
        quint64 lastUse = 0;
    };
    // Where the encoded picture is: a file path, or the bytes of a data address or a download.
    struct Encoded {
        QString filePath;
        QByteArray bytes;
    };
    LabelPicture dataPicture(const QString &path, LabelPictureWait wait);
    LabelPicture filePicture(const QString &path, LabelPictureWait wait);
    LabelPicture webPicture(const QString &path);
    void startDownload(const QString &path);
    void finishDownload(const QString &path, const std::optional<QByteArray> &bytes);
    // Decodes the picture under the key at once and keeps it, or records why it failed.
    LabelPicture decodeNow(const QString &key, const Encoded &encoded, Failure failure);
    // The same on a worker thread: the header is read and room is made here (a picture past the budget fails
    // at once; an SVG's room is made once it is drawn), the picture is decoded there and kept here; then the key
    // settles and `asked` (the path as the views name it) is announced. Loading meanwhile.
    LabelPicture decodeInBackground(const QString &key, const QString &asked, Encoded encoded, Failure failure);
    // The key under which the picture of a path is kept and waited for.
    static QString keyOf(const QString &path);
    // The picture of a key being decoded in the background: Loading, or with Now the picture once the worker
    // is done; Failed when no worker decodes it.
    LabelPicture decodingPicture(const QString &key, LabelPictureWait wait);
    void finishDecoding(const QString &key, QImage image);
    // Keeps a decoded picture when room can be made for it, or records why it failed.
    LabelPicture keep(const QString &key, QImage image, qint64 announced, bool refused, Failure failure);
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
        QFuture<QImage> decoding;
        qint64 needed = 0;
        QString asked;
        Failure failure;
    };
    QHash<QString, DecodeJob> _decoding;
    quint64 _decodeJobs = 0;
    quint64 _uses = 0;
    QHash<QString, Failure> _failed;
    QSet<QString> _refusalsWritten;
    QSet<QString> _loading;
    QSet<QString> _held;
    QHash<QString, QList<std::shared_ptr<QPromise<void>>>> _waiting;
    // Workers of their own, half the machine at most: decoded pictures take hundreds of megabytes each, and
    // the threads that draw captures stay free. Last, so that its workers have ended before the rest goes.
    DrawingThreadPool _decoders;
};

// The store's settledPictures for a capture on any thread: the store is asked on its own thread.
QFuture<LabelCapturePictures> labelPicturesForCapture(const QStringList &paths);
