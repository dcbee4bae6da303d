#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

// Pictures of the image list decoded at the size they are shown, on the pictures' workers, and kept in a cache
// of bounded size. Only what is painted is asked for, so a list of hundreds of photos decodes only the few
// thumbnails in view and the one preview.
class ScaledPictureCache : public QObject {
    Q_OBJECT
public:
    enum class State { Pending, Ready, Failed };
    struct Lookup {
        State state = State::Pending;
        QImage picture; // set when Ready: at most `box`, in the file's proportions
    };

    // `maxBytes`: how much decoded picture data the cache keeps before dropping the least recently used.
    explicit ScaledPictureCache(qsizetype maxBytes = 64LL * 1024 * 1024, QObject *parent = nullptr);

    // The picture of `path` decoded to cover `box`; when it is not decoded yet its decoding starts and the
    // state is Pending until `pictureReady` reports it.
    Lookup picture(const QString &path, QSize box);
    // Drops what is kept of files no longer listed.
    void keepOnly(const QSet<QString> &paths);

Q_SIGNALS:
    void pictureReady(const QString &path);

private:
    struct Entry {
        QString path;
        QImage picture; // null: the file could not be decoded
    };
    static QString _key(const QString &path, QSize box);
    void _stored(const QString &key, const QString &path, const QImage &picture);

    QCache<QString, Entry> _pictures;
    QSet<QString> _decoding;
};
