/*
 * Reduces different spellings of a label's path to one comparable form. Local paths are resolved
 * through the file system, while store addresses are compared as plain text.
 */
#include "model/label_file_path_utils.h"

#include <QDir>
#include <QFileInfo>

static bool isStoreAddress(const QString &path)
{
    return path.startsWith(QLatin1String("idb://")) || path.startsWith(QLatin1String("cloud://"));
}

QString canonicalLabelFilePath(const QString &path)
{
    const QFileInfo file(QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath()));
    if (const QString canonical = file.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    // A file not written yet: where its folder really lies.
    if (const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        return QDir(folder).filePath(file.fileName());
    // Neither the file nor its folder exists, so the cleaned absolute path stands with its links
    // unresolved.
    return file.filePath();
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
        return canonicalLabelFilePath(left) == canonicalLabelFilePath(right);
    // A store address never equals a local path here, since only one of the two texts has a store
    // prefix.
    return left == right;
}
