/*
 * Writes one file below a root, its folders first, since opening a file does not create them; a
 * short write counts as failure.
 */
#include "support/source_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool writeSourceTreeFile(const QString &root, const QString &file, const QByteArray &text)
{
    if (!QDir(root).mkpath(QFileInfo(file).path()))
        return false;
    QFile written(QDir(root).filePath(file));
    return written.open(QIODevice::WriteOnly) && written.write(text) == text.size();
}
