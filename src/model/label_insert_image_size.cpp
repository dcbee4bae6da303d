#include "model/label_insert_image_size.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

constexpr double kLongerSidePx = 180.0;

std::optional<QByteArray> pictureBytes(const QString &trimmedPath)
{
    const QString lower = trimmedPath.toLower();
    if (lower.startsWith(QLatin1String("data:image"))) {
        const qsizetype comma = trimmedPath.indexOf(QLatin1Char(','));
        if (comma <= 0)
            return std::nullopt;
        auto decoded = QByteArray::fromBase64Encoding(trimmedPath.mid(comma + 1).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return std::nullopt;
    QFile file(trimmedPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

std::optional<QSizeF> labelInsertImageLogicalSize(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    auto bytes = pictureBytes(trimmed);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    QBuffer buffer(&*bytes);
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::nullopt;
    const double longer = std::max(picture.width(), picture.height());
    return QSizeF(picture.width() * kLongerSidePx / longer, picture.height() * kLongerSidePx / longer);
}

QFuture<std::optional<QSizeF>> decodeLabelInsertImageLogicalSize(const QString &path)
{
    return QtConcurrent::run(labelInsertImageLogicalSize, path);
}
