#include "model/label_file_path_utils.h"

#include <QDir>
#include <QFileInfo>

static bool isStoreAddress(const QString &path)
{
    return path.startsWith(QLatin1String("idb://")) || path.startsWith(QLatin1String("cloud://"));
}

static QString absoluteNormalised(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString cloudLabelFilePath(const QString &cloudId)
{
    return QStringLiteral("cloud://") + cloudId;
}

bool sameLabelFilePath(const QString &a, const QString &b)
{
    const QString left = a.trimmed();
    const QString right = b.trimmed();
    if (left.isEmpty() || right.isEmpty())
        return false;
    if (!isStoreAddress(left) && !isStoreAddress(right))
        return absoluteNormalised(left) == absoluteNormalised(right);
    return left == right;
}
