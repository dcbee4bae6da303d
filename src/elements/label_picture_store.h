#pragma once

#include "model/label_picture_path.h"

#include <QCache>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class QPromise;

// Where the picture store gets a web picture from: the painting layer does no networking itself. The
// source starts loading the address and calls done once, on this thread, with the bytes or with none when
// the download failed; it calls nothing once context is gone. The app installs the services' downloader.
using LabelWebPictureSource =
    std::function<void(const QString &address, QObject *context, std::function<void(std::optional<QByteArray>)> done)>;

// The picture of a data address, Base64 after the first comma (the media type is not examined). Each
// distinct trimmed text is decoded once for the whole run and kept until the program ends. None when the
// text is no data address or its Base64 does not decode (nothing is kept, so the next call tries again);
// a null picture when the bytes are no picture.
std::optional<QImage> labelImageMemoryImageForDataUriPath(const QString &path);

// What a picture view shows for a path right now.
struct LabelPicture {
    enum class State { Loading, Ready, Failed };
    State state = State::Failed;
    QImage image; // set when Ready
};

// Loads and keeps the pictures that labels name: data addresses, local files and web pictures. Files are
// read on first use; a web picture loads in the background through the installed web source and
// pictureSettled tells the views to repaint. Lives on the GUI thread, owned by the application object.
class LabelPictureStore : public QObject {
    Q_OBJECT
public:
    static LabelPictureStore &instance();

    // The picture of the path used exactly as given (a web address starts loading on the first ask).
    LabelPicture picture(const QString &path);
    // Completes when the picture of the path is ready or has failed; it never fails itself.
    QFuture<void> preload(const QString &path);

    // A picture path that arrived from outside (another program's clipboard text) and has not been read
    // yet is held: it shows as failed and nothing is read from it until it is released (saving decides
    // what such a path may become). Paths already read or loading stay as they are.
    void holdUnlessKnown(const QString &path);
    void release(const QString &path);
    bool isHeld(const QString &path) const { return _held.contains(path); }

    // Installed once at start-up; without a source every web picture fails.
    void setWebSource(LabelWebPictureSource source) { _webSource = std::move(source); }

Q_SIGNALS:
    // The web picture of the path has finished loading or has failed.
    void pictureSettled(const QString &path);

private:
    explicit LabelPictureStore(QObject *parent);
    ~LabelPictureStore() override;

    // A failed file is tried again once it changes on disk, a failed web picture after a pause.
    struct Failure {
        qint64 failedAtMs = 0; // on the program's timers
        QDateTime fileModified;
        qint64 fileSize = -1;
    };
    LabelPicture filePicture(const QString &path);
    LabelPicture webPicture(const QString &path);
    void startDownload(const QString &path);
    void finishDownload(const QString &path, const std::optional<QByteArray> &bytes);
    void keepReady(const QString &path, const QImage &image);

    LabelWebPictureSource _webSource;
    QCache<QString, QImage> _ready; // cost in KiB; the least recently used pictures go first
    QHash<QString, Failure> _failed;
    QSet<QString> _loading;
    QSet<QString> _held;
    QHash<QString, QList<std::shared_ptr<QPromise<void>>>> _waiting;
};

// Loads the picture of a trimmed path ahead of an off-screen capture; completes when it is ready or cannot
// be loaded, and never fails.
QFuture<void> precacheLabelImageForCapture(const QString &path);
