#include "services/label_save_service.h"

#include "model/label_file_path_utils.h"
#include "platform/translations.h"
#include "services/atomic_file_write.h"
#include "services/label_cloud_save_service.h"
#include "services/label_file_name.h"
#include "services/label_file_reservations.h"
#include "services/label_save_sequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

// How many numbered names a label saved under its title may try.
static constexpr int maxNumberedLabelFiles = 9999;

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

std::optional<OpenedLabelFile> LabelSaveService::openByPath(const QString &path, QString *failure)
{
    LabelFileRead read = readLabelFileAt(path);
    if (failure && !read.value)
        *failure = labelOpenFailureText(path, read.reasonKey);
    return std::move(read.value);
}

QString labelOpenFailureText(const QString &path, const QString &reasonKey)
{
    const QString name = QFileInfo(path).fileName();
    return trKey(
        QStringLiteral("label_open_failed"),
        {{QStringLiteral("file"), name.isEmpty() ? path : name},
         {QStringLiteral("reason"), trKey(reasonKey.isEmpty() ? QStringLiteral("label_file_not_label") : reasonKey)}});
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

// Whether one of the files other tabs hold is the file at `path`.
static bool heldByOtherTab(const QString &path, const QStringList &otherTabFiles)
{
    return std::any_of(otherTabFiles.begin(), otherTabFiles.end(),
                       [&](const QString &held) { return sameLabelFilePath(held, path); });
}

// Whether the label file at `path` holds exactly the cloud label's version `version`, and nothing else: no edits the
// cloud lacks, no save of unknown outcome. Writing the next edits of that version over it loses nothing.
static bool holdsCloudVersion(const QString &path, const QString &cloudId, std::optional<qint64> version)
{
    if (!version || !QFileInfo(path).isFile())
        return false;
    const std::optional<OpenedLabelFile> file = LabelSaveService::openByPath(path);
    return file && file->cloudId == cloudId && file->cloudVersion == version && !file->cloudBehind
           && !file->cloudUnconfirmed;
}

std::optional<QString> LabelSaveService::labelFileTarget(const QString &folder, const QString &title,
                                                         const std::optional<QString> &ownCloudId,
                                                         std::optional<qint64> ownCloudVersion,
                                                         const QStringList &otherTabFiles)
{
    const QDir dir(folder);
    QHash<QString, QString> existing; // lower-cased name → name on disk
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        existing.insert(name.toLower(), name);
    const bool linked = ownCloudId && !ownCloudId->isEmpty();
    const std::optional<QString> free = firstFreeNumberedName(
        labelFileBaseName(title),
        [&](const QString &candidate) {
            // A file that a save in flight is going to write is taken, whether it is on disk yet or not.
            if (labelFileHeld(dir.filePath(candidate + QStringLiteral(".qbl"))))
                return true;
            const auto onDisk = existing.constFind(candidate.toLower() + QStringLiteral(".qbl"));
            if (onDisk == existing.constEnd())
                return false;
            // Only a file that holds the very version the label was opened at is taken up again: any other version
            // of the label (older, newer, with edits the cloud lacks) may be found nowhere else, and another tab's
            // file is that tab's.
            const QString path = dir.filePath(*onDisk);
            return !linked || heldByOtherTab(path, otherTabFiles)
                   || !holdsCloudVersion(path, *ownCloudId, ownCloudVersion);
        },
        maxNumberedLabelFiles);
    if (!free)
        return std::nullopt;
    // The label's own file keeps the spelling it has on disk.
    const QString name = *free + QStringLiteral(".qbl");
    return dir.filePath(existing.value(name.toLower(), name));
}

static bool namesLocalFile(const std::optional<QString> &path)
{
    const QString trimmed = path.value_or(QString()).trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("idb://"))
           && !trimmed.startsWith(QLatin1String("cloud://"));
}

std::optional<QString> LabelSaveService::saveTarget(const LabelSaveRequest &request, QString *whyNot)
{
    if (namesLocalFile(request.filePath)) {
        const QString own = request.filePath->trimmed();
        if (!heldByOtherTab(own, request.otherTabFiles) && !labelFileHeld(own))
            return own;
    }
    const std::optional<QString> folder = ensureSaveDir();
    if (!folder) {
        if (whyNot)
            *whyNot = trKey(QStringLiteral("label_folder_not_made"),
                            {{QStringLiteral("folder"), QDir::toNativeSeparators(getSaveDir())}});
        return std::nullopt;
    }
    const std::optional<QString> target =
        labelFileTarget(*folder, request.title, request.cloudId, request.cloudVersion, request.otherTabFiles);
    if (!target && whyNot)
        *whyNot = trKey(QStringLiteral("label_file_no_free_name"), {{QStringLiteral("title"), request.title}});
    return target;
}

void LabelSaveService::save(const LabelSaveRequest &request, QObject *context, LabelSaveDone done)
{
    runLabelSave(request, context, std::move(done));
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
    // A name that differs only in case may name the old file itself on a case-insensitive disk. A file that a save in
    // flight is going to write is taken too.
    const QFileInfo target(*newPath);
    if ((target.exists() && target.canonicalFilePath() != oldFile.canonicalFilePath()) || labelFileHeld(*newPath))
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

void LabelSaveService::deleteFile(const QString &path, const std::optional<QString> &cloudId, QObject *context,
                                  std::function<void(bool)> done)
{
    const bool localDeleted = deleteFile(path);
    if (!cloudId || cloudId->isEmpty()) {
        // Answered later all the same, so callers see one order of events.
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                           [localDeleted, done = std::move(done)] { done(localDeleted); });
        return;
    }
    LabelCloudSaveService::deleteLabel(*cloudId, context,
                                       [localDeleted, done = std::move(done)](const ServiceFlag &cloud) {
                                           done(localDeleted && cloud.value.value_or(false));
                                       });
}

QList<RecentLabelFile> LabelSaveService::listLocalRecentFiles()
{
    return mergeRecentLabelFiles(listLocalLabelFiles(getSaveDir()), {});
}
