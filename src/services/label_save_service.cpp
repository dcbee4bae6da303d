#include "services/label_save_service.h"

#include "services/atomic_file_write.h"
#include "services/file_picker_helper.h"
#include "services/label_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString LabelSaveService::getSaveDir()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(base).filePath(QStringLiteral("label"));
}

std::optional<QString> LabelSaveService::ensureSaveDir()
{
    const QString folder = getSaveDir();
    if (!QDir().mkpath(folder))
        return std::nullopt;
    return folder;
}

std::optional<OpenedLabelFile> LabelSaveService::openByPath(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeLabelFile(content, path);
}

std::optional<OpenedLabelFile> LabelSaveService::open(const QString &dialogTitle)
{
    const std::optional<QString> path = FilePickerHelper::pickFile({QStringLiteral("qbl")}, dialogTitle);
    return path ? openByPath(*path) : std::nullopt;
}

bool LabelSaveService::writeLabelFile(const QString &path, const Json &map, const LabelFileBookkeeping &bookkeeping,
                                      QString *error)
{
    QByteArray content;
    try {
        content = encodeLabelFile(map, bookkeeping);
    } catch (const LabelJsonError &failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
    return writeFileAtomically(path, content, error);
}

std::optional<QString> LabelSaveService::renameFile(const QString &oldPath, const QString &newTitle)
{
    const std::optional<QString> newPath = labelFilePathForTitle(getSaveDir(), newTitle);
    if (!newPath)
        return std::nullopt;
    if (*newPath == oldPath)
        return oldPath;
    const QFileInfo oldFile(oldPath);
    if (!oldFile.isFile())
        return std::nullopt;
    // A name that differs only in case may name the old file itself on a case-insensitive disk.
    const QFileInfo target(*newPath);
    if (target.exists() && target.canonicalFilePath() != oldFile.canonicalFilePath())
        return std::nullopt;
    if (!QFile::rename(oldPath, *newPath))
        return std::nullopt;
    return newPath;
}

bool LabelSaveService::deleteFile(const QString &path)
{
    if (path.startsWith(QLatin1String("cloud://")))
        return true;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return !info.isDir() && QFile::remove(path);
}

QList<RecentLabelFile> LabelSaveService::listLocalRecentFiles()
{
    return mergeRecentLabelFiles(listLocalLabelFiles(getSaveDir()), {});
}
