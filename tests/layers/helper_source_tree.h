#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes `text` as `file` (a path below `root`, folders included); false when it cannot.
inline bool writeSourceFile(const QString &root, const QString &file, const QByteArray &text)
{
    if (!QDir(root).mkpath(QFileInfo(file).path()))
        return false;
    QFile written(QDir(root).filePath(file));
    return written.open(QIODevice::WriteOnly) && written.write(text) == text.size();
}
