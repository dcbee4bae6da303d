/*
 * Measures a picture to find the box of a new image element. The trimmed path is decoded from a
 * data address or a file, and the pixel size is scaled to a fixed longer side; a null picture from
 * a failed step ends as no size. The asynchronous entry runs the same calculation on the file
 * pool.
 */
#include "model/label_insert_image_size.h"

#include "model/label_picture_path.h"
#include "model/picture_reader.h"
#include "platform/pool_hand_off.h"
#include "platform/work_pools.h"


#include <algorithm>

namespace {

constexpr double kLongerSidePx = 180.0;

// The picture a trimmed path names: a data address or a local file; a web address is not read here.
QImage readPicture(const QString &trimmedPath)
{
    if (labelImagePathIsDataAddress(trimmedPath)) {
        const qsizetype comma = trimmedPath.indexOf(QLatin1Char(','));
        if (comma <= 0)
            return {};
        // By default Qt skips invalid Base64 characters; this option makes a damaged payload fail
        // instead.
        auto decoded = QByteArray::fromBase64Encoding(trimmedPath.mid(comma + 1).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            return {};
        return PictureReader(QString(), *decoded).read();
    }
    if (labelImagePathIsRemote(trimmedPath))
        return {};
    return PictureReader(trimmedPath, {}).read();
}

} // namespace

std::optional<QSizeF> labelInsertImageLogicalSize(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QImage picture = readPicture(trimmed);
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::nullopt;
    const double longer = std::max(picture.width(), picture.height());
    // Small pictures are enlarged as well: 400 × 200 and 90 × 45 both give 180 × 90.
    return QSizeF(picture.width() * kLongerSidePx / longer, picture.height() * kLongerSidePx / longer);
}

QFuture<std::optional<QSizeF>> decodeLabelInsertImageLogicalSize(const QString &path, QObject *context,
                                                                 std::function<void(const std::optional<QSizeF> &)> done)
{
    return runOnPoolHandingOn(
        workPool(WorkPool::Files), [path] { return labelInsertImageLogicalSize(path); }, context,
        [done = std::move(done)](const QFuture<std::optional<QSizeF>> &measured) { done(measured.result()); });
}
