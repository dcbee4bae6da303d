#include "print/parallel_zlib_stream.h"

#include "platform/picture_memory.h"
#include "platform/work_pools.h"
#include "print/label_export_error.h"

#include <QThread>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr qsizetype kPieceBytes = 256 * 1024;
// Deflate looks back at most this far: a piece primed with it compresses as if it followed the one before.
constexpr qsizetype kWindowBytes = 32 * 1024;

// No more pieces in memory than there are cores to deflate them.
std::size_t mostPiecesRunning()
{
    return std::size_t(std::max(1, QThread::idealThreadCount()));
}

QByteArray pieceBuffer(QByteArray buffer = QByteArray())
{
    if (buffer.capacity() < kPieceBytes) {
        buffer.reserve(kPieceBytes);
        mapPictureMemoryForWriting(buffer.data(), kPieceBytes);
    }
    return buffer;
}

// Raw deflate of `raw` ending on a byte boundary (a sync flush), so that pieces can be laid end to end;
// or, with `finish`, the final block.
ParallelZlibStream::Piece deflatePiece(const QByteArray &raw, const QByteArray &primer, int level, bool finish)
{
    ParallelZlibStream::Piece piece;
    // Shared, not copied.
    piece.raw = raw;
    piece.length = raw.size();
    piece.adler = adler32_z(adler32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(raw.constData()),
                            size_t(raw.size()));
    z_stream zip{};
    if (deflateInit2(&zip, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        piece.failed = true;
        return piece;
    }
    if (!primer.isEmpty())
        deflateSetDictionary(&zip, reinterpret_cast<const Bytef *>(primer.constData()), uInt(primer.size()));
    zip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    zip.avail_in = uInt(raw.size());
    const int flush = finish ? Z_FINISH : Z_SYNC_FLUSH;
    int result = Z_OK;
    do {
        const qsizetype used = piece.deflated.size();
        const qsizetype room = qsizetype(deflateBound(&zip, zip.avail_in)) + 64;
        piece.deflated.resize(used + room);
        zip.next_out = reinterpret_cast<Bytef *>(piece.deflated.data() + used);
        zip.avail_out = uInt(room);
        result = deflate(&zip, flush);
        piece.deflated.resize(used + room - qsizetype(zip.avail_out));
    } while (result == Z_OK && (zip.avail_in > 0 || zip.avail_out == 0 || finish));
    deflateEnd(&zip);
    // Kept until the stream ends: only what it holds, not the room it was deflated into.
    piece.deflated.squeeze();
    piece.failed = finish ? result != Z_STREAM_END : result != Z_OK && result != Z_BUF_ERROR;
    return piece;
}

} // namespace

ParallelZlibStream::ParallelZlibStream(int level, const char *step)
    : _level(level), _step(step), _adler(adler32_z(0, nullptr, 0))
{
    // The zlib header: deflate with a 32 KB window and no preset dictionary.
    _bytes.append(char(0x78));
    _bytes.append(char(level <= Z_BEST_SPEED ? 0x01 : 0x9C));
}

ParallelZlibStream::~ParallelZlibStream()
{
    // Pieces still being deflated read nothing owned here, but they end before this does.
    for (QFuture<Piece> &running : _running)
        running.waitForFinished();
}

void ParallelZlibStream::add(const char *data, qsizetype length)
{
    while (length > 0) {
        if (_pending.capacity() < kPieceBytes)
            _pending = pieceBuffer(_spares.isEmpty() ? QByteArray() : _spares.takeLast());
        const qsizetype taken = std::min(length, kPieceBytes - _pending.size());
        _pending.append(data, taken);
        data += taken;
        length -= taken;
        if (_pending.size() == kPieceBytes)
            _startPiece();
    }
}

void ParallelZlibStream::_startPiece()
{
    while (_running.size() >= mostPiecesRunning())
        _collectOldest();
    QByteArray raw = std::exchange(_pending, QByteArray());
    QByteArray primer = std::exchange(_primer, raw.right(kWindowBytes));
    _running.push_back(runOnPool(WorkPool::Print, [raw = std::move(raw), primer = std::move(primer), level = _level] {
        return deflatePiece(raw, primer, level, false);
    }));
}

void ParallelZlibStream::_collectOldest()
{
    Piece piece = _running.front().takeResult();
    _running.pop_front();
    _collect(std::move(piece));
}

void ParallelZlibStream::_collect(Piece piece)
{
    if (piece.failed)
        throw LabelExportError(_step);
    _deflatedBytes += piece.deflated.size();
    _deflated.append(std::move(piece.deflated));
    _adler = adler32_combine(_adler, piece.adler, z_off_t(piece.length));
    // Emptied, it keeps its room for the next piece (unless the thread that deflated it still holds it).
    piece.raw.resize(0);
    _spares.append(std::move(piece.raw));
}

void ParallelZlibStream::prepare(qsizetype expectedBytes)
{
    const auto pieces =
        qsizetype(std::min(std::size_t((expectedBytes + kPieceBytes - 1) / kPieceBytes), mostPiecesRunning() + 1));
    while (_spares.size() < pieces)
        _spares.append(pieceBuffer());
}

QByteArray ParallelZlibStream::finish()
{
    while (!_running.empty())
        _collectOldest();
    // The rest (less than a piece) ends the stream with the final block.
    _collect(deflatePiece(std::exchange(_pending, QByteArray()), _primer, _level, true));
    _bytes.reserve(_bytes.size() + _deflatedBytes + 4);
    for (const QByteArray &deflated : std::as_const(_deflated))
        _bytes.append(deflated);
    _deflated.clear();
    for (int shift = 24; shift >= 0; shift -= 8)
        _bytes.append(char((_adler >> shift) & 0xFF));
    return std::move(_bytes);
}
