#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>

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
    // Takes now the buffers of the first pieces of a stream of about `expectedBytes`, at most as many as
    // can be in memory at once: a writer waiting for its first rows then does not take that memory, fresh
    // in a process's first export, a piece at a time as the rows arrive.
    void prepare(qsizetype expectedBytes);
    // The whole stream: header, the pieces in order, the end block and the checksum.
    QByteArray finish();

    struct Piece {
        QByteArray deflated;
        // The bytes it was deflated from, handed back to take the next piece's: a first export in a process
        // touches fresh memory for each buffer it allocates, at a cost far above deflating into it.
        QByteArray raw;
        unsigned long adler = 0;
        qsizetype length = 0;
        bool failed = false;
    };

private:
    void _startPiece();
    void _collectOldest();
    void _collect(Piece piece);

    const int _level;
    const char *_step;
    QByteArray _pending;
    // Buffers of pieces deflated, and of those prepared, to take the next pieces' bytes.
    QList<QByteArray> _spares;
    QByteArray _primer;
    std::deque<QFuture<Piece>> _running;
    // The deflated pieces in order, joined once at the end rather than grown piece by piece.
    QList<QByteArray> _deflated;
    qsizetype _deflatedBytes = 0;
    QByteArray _bytes;
    unsigned long _adler;
};
