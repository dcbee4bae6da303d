/*
 * Cuts pictures into crops or tiles and stores the results as new PNG files. A source is decoded
 * into frames, a pixel rectangle is worked out from fractions or grid lines, and that rectangle is
 * copied from each frame before encoding, so an animation keeps its timing. Cutting yields bytes
 * only; the store writes them in a separate step. Failures come back as empty values, not as
 * exceptions.
 */
#include "image_print/image_edit_processing.h"

#include "image_print/animated_png.h"
#include "image_print/image_print_pdf.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Every frame of the picture at `path`; empty when it cannot be read or decoded.
QList<AnimationFrame> decodeFrames(const QString &path)
{
    const std::optional<QByteArray> bytes = readImageFileBytes(path);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader reader(&buffer);
    QList<AnimationFrame> frames;
    // The delay is asked for before the read and kept with the frame that read returns. A frame
    // that fails to decode ends the loop, and the frames before it are still used; only a failure
    // on the first one leaves the list empty.
    while (true) {
        const int delay = reader.nextImageDelay();
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        // One rectangle is later cut out of all frames, so a frame of another size ends the list.
        if (!frames.isEmpty() && frame.size() != frames.first().image.size())
            break;
        frames.append({std::move(frame), delay});
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    // Callers rely on this: a list that is not empty has a first frame of at least 1 × 1 pixels,
    // which `cropPixels` needs for its bounds.
    if (frames.isEmpty() || frames.first().image.width() <= 0 || frames.first().image.height() <= 0)
        return {};
    return frames;
}

QByteArray encodePart(const QList<AnimationFrame> &frames, const QRect &part)
{
    QList<AnimationFrame> cut;
    for (const AnimationFrame &frame : frames)
        cut.append({frame.image.copy(part), frame.delayMs});
    return encodeAnimatedPng(cut);
}

QString millisecondsNow()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// Creates a new file "<prefix><ms>_<counter><suffix>" in the store; none when it cannot be written.
std::optional<QString> writeNewFile(const QString &prefix, const QString &ms, const QString &suffix,
                                    const QByteArray &bytes)
{
    // Crops and tiles share this counter, and it grows on each attempt, so a retry gets a new
    // name.
    static quint64 counter = 0;
    const QString folder = EditedImageStore::folder();
    if (folder.isEmpty())
        return std::nullopt;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path =
            QDir(folder).filePath(prefix + ms + QLatin1Char('_') + QString::number(++counter) + suffix);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A name already taken is worth another try with the next number; any other reason for
            // a failed open would most likely repeat, so it ends the search.
            if (QFile::exists(path))
                continue;
            return std::nullopt;
        }
        // Flushing pushes the buffered bytes out, so that a full disk shows here and not after the
        // path was handed on. A half-written file is removed.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.remove();
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

} // namespace

QRect cropPixels(const CropFractions &crop, QSize picture)
{
    const int w = picture.width(), h = picture.height();
    // Left and top round down, right and bottom round up, so a partly covered pixel is kept. At
    // width 101, fractions 0.25 to 0.5 give 25.25 and 50.5, so x0 is 25, x1 is 51 and the crop is
    // 26 wide. With left and right both 1 at width 100, x0 is held at 99 and x1 at 100, which
    // leaves one pixel.
    const int x0 = std::clamp(int(std::floor(crop.left * w)), 0, w - 1);
    const int y0 = std::clamp(int(std::floor(crop.top * h)), 0, h - 1);
    const int x1 = std::clamp(int(std::ceil(crop.right * w)), x0 + 1, w);
    const int y1 = std::clamp(int(std::ceil(crop.bottom * h)), y0 + 1, h);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QList<QRect> splitCells(QSize picture, int horizontalLines, int verticalLines)
{
    const qint64 w = picture.width(), h = picture.height();
    const int rows = horizontalLines + 1, cols = verticalLines + 1;
    QList<QRect> cells;
    for (int i = 0; i < rows; ++i) {
        // Each edge is computed from the full size, so neighbouring cells meet without gap or
        // overlap and the remainder is spread. A height of 10 in 3 rows has edges 0, 3, 6 and 10.
        // A height of 2 in 3 rows has edges 0, 0, 1 and 2, so the first row is empty and skipped.
        // The 64-bit sides keep the product from overflowing.
        const int y0 = int(h * i / rows), y1 = int(h * (i + 1) / rows);
        if (y1 - y0 < 1)
            continue;
        for (int j = 0; j < cols; ++j) {
            const int x0 = int(w * j / cols), x1 = int(w * (j + 1) / cols);
            if (x1 - x0 >= 1)
                cells.append(QRect(x0, y0, x1 - x0, y1 - y0));
        }
    }
    return cells;
}

std::optional<QByteArray> cropImageFileToPng(const QString &path, const CropFractions &crop)
{
    if (crop.isWhole())
        return std::nullopt;
    const QList<AnimationFrame> frames = decodeFrames(path);
    if (frames.isEmpty())
        return std::nullopt;
    QByteArray png = encodePart(frames, cropPixels(crop, frames.first().image.size()));
    return png.isEmpty() ? std::nullopt : std::optional<QByteArray>(png);
}

std::optional<QList<QByteArray>> splitImageFileToPngTiles(const QString &path, int horizontalLines,
                                                          int verticalLines)
{
    const QList<AnimationFrame> frames = decodeFrames(path);
    if (frames.isEmpty())
        return std::nullopt;
    QList<QByteArray> tiles;
    // A split is all or nothing: one tile that fails to encode drops the rest, so the caller does
    // not replace a picture by part of itself.
    for (const QRect &cell : splitCells(frames.first().image.size(), horizontalLines, verticalLines)) {
        QByteArray png = encodePart(frames, cell);
        if (png.isEmpty())
            return std::nullopt;
        tiles.append(png);
    }
    return tiles.isEmpty() ? std::nullopt : std::optional<QList<QByteArray>>(tiles);
}

QString splitTileDisplayName(const QString &displayName, int index)
{
    // Only the last dot counts: "a.b.jpg" with index 0 becomes "a.b_1.png". A name without a dot
    // is used whole.
    const int dot = displayName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= 0 ? displayName.left(dot) : displayName;
    return stem + QLatin1Char('_') + QString::number(index + 1) + QStringLiteral(".png");
}

QString EditedImageStore::folder()
{
    // A fresh folder from mkdtemp: owner-only, and no other user can have placed anything in it.
    static const std::unique_ptr<QTemporaryDir> store = [] {
        auto dir = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath("qembra-images-XXXXXX"));
        // Edited pictures stay for the user after the program ends, as the list may still name them.
        dir->setAutoRemove(false);
        return dir;
    }();
    return store->isValid() ? store->path() : QString();
}

std::optional<QString> EditedImageStore::storeCropped(const QByteArray &png)
{
    return writeNewFile(QStringLiteral("img_crop_"), millisecondsNow(), QStringLiteral(".png"), png);
}

std::optional<QList<PickedImageRef>> EditedImageStore::storeTiles(const QList<QByteArray> &tiles,
                                                                  const QString &displayName)
{
    // The tiles of one split share the milliseconds; the counter and the tile's index tell them
    // apart, as in "img_split_1000_5_0.png" followed by "img_split_1000_6_1.png".
    const QString ms = millisecondsNow();
    QList<PickedImageRef> refs;
    for (int i = 0; i < tiles.size(); ++i) {
        const std::optional<QString> path =
            writeNewFile(QStringLiteral("img_split_"), ms, QLatin1Char('_') + QString::number(i) + ".png", tiles[i]);
        if (!path)
            return std::nullopt;
        refs.append({*path, splitTileDisplayName(displayName, i)});
    }
    return refs;
}
