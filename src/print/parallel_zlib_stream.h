#pragma once

#include <QByteArray>
#include <QFuture>

#include <deque>

// One zlib stream (as PNG and PDF pictures hold it) deflated in pieces side by side on Qt's worker threads:
// the bytes are cut into pieces of 256 KB, each primed with the 32 KB before it, so the stream comes out
// nearly as small as one deflate over everything in a fraction of the time; no more pieces wait in memory
// than there are cores. Raises LabelExportError(`step`) when zlib refuses.
class ParallelZlibStream {
public:
    ParallelZlibStream(int level, const char *step);
    ~ParallelZlibStream();
    ParallelZlibStream(const ParallelZlibStream &) = delete;
    ParallelZlibStream &operator=(const ParallelZlibStream &) = delete;

    void add(const char *data, qsizetype length);
    // The whole stream: header, the pieces in order, the end block and the checksum.
    QByteArray finish();

    struct Piece {
        QByteArray deflated;
        unsigned long adler = 0;
        qsizetype length = 0;
        bool failed = false;
    };

private:
    void _startPiece();
    void _collectOldest();
    void _collect(const Piece &piece);

    const int _level;
    const char *_step;
    QByteArray _pending;
    QByteArray _primer;
    std::deque<QFuture<Piece>> _running;
    QByteArray _bytes;
    unsigned long _adler;
};
