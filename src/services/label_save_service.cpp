#include "services/label_save_service.h"

#include "model/label_file_path_utils.h"
#include "platform/translations.h"
#include "services/atomic_file_write.h"
#include "services/label_cloud_save_service.h"
#include "services/label_file_name.h"
#include "services/label_file_reservations.h"
#include "services/picture_address_swap.h"
#include "services/service_answer_readers.h"
#include "services/service_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <memory>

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

// Writes the file with the cloud link the outcome names, and the label's title where the file's name is another, and
// tells how it went.
static void writeForOutcome(LabelSaveOutcome &outcome, const Json &label, const QString &title,
                            std::optional<qint64> fileVersion)
{
    QString error;
    const bool linked = outcome.cloudId && !outcome.cloudId->isEmpty();
    LabelFileBookkeeping bookkeeping;
    bookkeeping.cloudId = outcome.cloudId;
    bookkeeping.cloudVersion = fileVersion;
    bookkeeping.cloudUnconfirmed = outcome.cloudUnconfirmed;
    bookkeeping.cloudBehind = outcome.cloudBehind = linked && !outcome.cloudSaved;
    bookkeeping.keptLocal = outcome.keptLocal;
    if (QFileInfo(outcome.filePath).completeBaseName() != title)
        bookkeeping.labelTitle = title;
    outcome.localSaved = LabelSaveService::writeLabelFile(outcome.filePath, label, bookkeeping, &error);
    if (!outcome.localSaved)
        outcome.localError = error;
}

static bool hasCloudId(const LabelSaveRequest &request)
{
    return request.cloudId && !request.cloudId->isEmpty();
}

// The cloud link a label keeps when its cloud part did not succeed: the id it had, and its version with it.
static std::optional<qint64> keptCloudVersion(const LabelSaveRequest &request)
{
    return hasCloudId(request) ? request.cloudVersion : std::nullopt;
}

// How the cloud part of a save went, and what the service may hold without having said so.
struct CloudPart {
    ServiceResult<LabelCloudSaveResult> result;
    std::optional<UnconfirmedCloudSave> unconfirmed;
    bool labelDeleted = false; // the linked cloud label is gone: nothing was sent
};

// Writes the file after the cloud part and tells how both went.
static LabelSaveOutcome writeAfterCloudSave(const QString &target, const Json &label, const LabelSaveRequest &request,
                                            const CloudPart &cloud)
{
    LabelSaveOutcome outcome;
    outcome.filePath = target;
    outcome.cloudUnconfirmed = cloud.unconfirmed;
    outcome.cloudAnswerLost = cloud.result.answerLost;
    std::optional<qint64> fileVersion;
    if (cloud.labelDeleted) {
        // A link to a label that is gone leads nowhere: the file keeps the label, without it, on this computer only
        // until the user chooses to make it a new cloud label.
        outcome.cloudLabelDeleted = true;
        outcome.keptLocal = true;
        outcome.cloudError = cloud.result.error;
    } else if (cloud.result.succeeded()) {
        outcome.cloudSaved = true;
        outcome.cloudId = cloud.result.value->id;
        outcome.cloudVersion = fileVersion = cloud.result.value->version;
    } else {
        outcome.cloudError = cloud.result.error;
        outcome.cloudConflict = cloud.result.versionConflict;
        outcome.cloudId = request.cloudId;
        fileVersion = keptCloudVersion(request);
    }
    writeForOutcome(outcome, label, request.title, fileVersion);
    return outcome;
}

// The cloud part of a label whose linked cloud label is gone: nothing was saved there.
static CloudPart cloudLabelGone()
{
    return {ServiceResult<LabelCloudSaveResult>::failure(QString()), std::nullopt, true};
}

// Whether a failed cloud part may mean that the linked label is gone: the service got a request about it and refused
// it, for no conflict and no login.
static bool mayMeanLabelGone(const LabelSaveRequest &request, const CloudPart &failed)
{
    const ServiceResult<LabelCloudSaveResult> &result = failed.result;
    return hasCloudId(request) && result.refused && !result.versionConflict
           && result.error != QString(ServiceError::cloudUnauthorized);
}

// Sends the label to the cloud. A label whose earlier save went unanswered is first looked for in the service: when
// the service holds what was sent, the save goes on from the version it made, so that a lost answer never makes a
// second label nor leaves the tab a version behind. A label saved over the cloud copy is sent with the version the
// service holds now. A refusal of a linked label is checked: the label may have been deleted elsewhere.
static void saveToCloud(const std::shared_ptr<LabelSaveRequest> &request, const Json &label, QObject *context,
                        std::function<void(const CloudPart &)> done)
{
    const auto failedOrGone = [request, context, done](const CloudPart &failed) {
        if (!mayMeanLabelGone(*request, failed))
            return done(failed);
        LabelCloudSaveService::isLabelGone(*request->cloudId, context,
                                           [failed, done](bool gone) { done(gone ? cloudLabelGone() : failed); });
    };
    const auto send = [request, label, context, done, failedOrGone] {
        LabelCloudSaveService::save(
            label, request->title, request->cloudId, request->cloudVersion, context,
            [request, label, done, failedOrGone](const ServiceResult<LabelCloudSaveResult> &result) {
                if (result.succeeded())
                    return done({result, std::nullopt});
                std::optional<UnconfirmedCloudSave> unconfirmed;
                if (result.answerLost) {
                    const bool updates = hasCloudId(*request);
                    unconfirmed = UnconfirmedCloudSave{request->title, cloudLabelDigest(label),
                                                       updates ? request->cloudId : std::nullopt,
                                                       updates ? request->cloudVersion : std::nullopt};
                }
                failedOrGone({result, unconfirmed});
            });
    };
    // Without the service's word the label is not sent again: it may be there already.
    const auto failed = [request](const auto &lookup) {
        return CloudPart{ServiceResult<LabelCloudSaveResult>::failureOf(lookup), request->cloudUnconfirmed};
    };
    if (request->overwriteCloud && hasCloudId(*request)) {
        return LabelCloudSaveService::getInfo(*request->cloudId, context,
                                              [request, send, failed, failedOrGone](const ServiceResult<Json> &info) {
                                                  if (!info.succeeded())
                                                      return failedOrGone(failed(info));
                                                  request->cloudVersion = readServiceInteger(*info.value, "version");
                                                  send();
                                              });
    }
    if (!request->cloudUnconfirmed)
        return send();
    LabelCloudSaveService::findUnconfirmed(
        *request->cloudUnconfirmed, context,
        [request, send, failed, done](const ServiceResult<UnconfirmedLookup> &found) {
            if (!found.succeeded())
                return done(failed(found));
            if (found.value->labelDeleted)
                return done(cloudLabelGone());
            if (const std::optional<CloudLabelItem> &saved = found.value->saved) {
                request->cloudId = saved->id;
                request->cloudVersion = saved->version;
            }
            send();
        });
}

// Writes the file of a label whose pictures could not all be uploaded: they keep their local paths, so the
// label stays whole on this computer, and the cloud, which could not show them, is left as it was.
static LabelSaveOutcome writeWithoutUpload(const QString &target, const Json &label, const LabelSaveRequest &request)
{
    LabelSaveOutcome outcome;
    outcome.filePath = target;
    outcome.picturesUploaded = false;
    outcome.cloudAttempted = false;
    outcome.cloudId = request.cloudId;
    outcome.cloudUnconfirmed = request.cloudUnconfirmed;
    writeForOutcome(outcome, label, request.title, keptCloudVersion(request));
    return outcome;
}

// Writes the file of a label kept on this computer only: its pictures keep their paths, the cloud hears nothing.
static LabelSaveOutcome writeKeptLocal(const QString &target, const LabelSaveRequest &request)
{
    LabelSaveOutcome outcome;
    outcome.filePath = target;
    outcome.cloudAttempted = false;
    outcome.keptLocal = true;
    writeForOutcome(outcome, request.labelData, request.title, std::nullopt);
    return outcome;
}

// Computes one step of the save; an unexpected failure gives nothing, so that the caller always hears
// back (and only once).
template <typename Compute>
static auto guarded(Compute compute) -> decltype(compute())
{
    try {
        return compute();
    } catch (const std::exception &error) {
        qWarning().noquote() << "[LabelSaveService] save failed:" << error.what();
        return std::nullopt;
    }
}

// The file the combined save writes, held for it: the label's own local path, else a file named after its title. A
// file another tab holds, or another save in flight, is never written: that tab's or that save's label would be lost.
static std::optional<std::pair<QString, LabelFileHold>> heldSaveTarget(const LabelSaveRequest &request)
{
    const std::optional<QString> folder = LabelSaveService::ensureSaveDir();
    std::optional<QString> target;
    if (namesLocalFile(request.filePath)) {
        const QString own = request.filePath->trimmed();
        if (!heldByOtherTab(own, request.otherTabFiles) && !labelFileHeld(own))
            target = own;
    }
    if (!target && folder)
        target = LabelSaveService::labelFileTarget(*folder, request.title, request.cloudId, request.cloudVersion,
                                                   request.otherTabFiles);
    if (!target)
        return std::nullopt;
    return std::pair{*target, holdLabelFile(*target)};
}

// Writes the label's file at once, in the held target, and lets go of the file before the caller hears: a save the
// caller starts then may write it again.
template <typename Write>
static void writeHeldNow(const LabelSaveRequest &request, Write write, const LabelSaveDone &done)
{
    std::optional<LabelSaveOutcome> outcome;
    {
        const auto target = guarded([&] { return heldSaveTarget(request); });
        if (target)
            outcome = guarded([&]() -> std::optional<LabelSaveOutcome> { return write(target->first); });
    }
    done(std::move(outcome));
}

void LabelSaveService::save(const LabelSaveRequest &given, QObject *context, LabelSaveDone done)
{
    auto request = std::make_shared<LabelSaveRequest>(given);
    if (request->keptLocal) {
        // Answered later all the same, so callers see one order of events.
        return QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [request, done] {
            writeHeldNow(*request, [&](const QString &target) { return writeKeptLocal(target, *request); }, done);
        });
    }
    applyHuboOssUrlsToLabelPayload(request->labelData, context, [request, context, done](const PictureSwap &swap) {
        if (request->picturesUploaded && !swap.addresses.isEmpty())
            request->picturesUploaded(swap.addresses);
        if (!swap.complete) {
            // Not logged in, no service, a failed request: the label is saved on this computer all the same.
            return writeHeldNow(
                *request, [&](const QString &target) { return writeWithoutUpload(target, swap.label, *request); },
                done);
        }
        auto target = guarded([&] { return heldSaveTarget(*request); });
        if (!target)
            return done(std::nullopt);
        // The file stays held while the cloud is asked, and is let go before the caller hears.
        auto hold = std::make_shared<LabelFileHold>(std::move(target->second));
        saveToCloud(request, swap.label, context,
                    [request, done, hold, path = target->first, label = swap.label](const CloudPart &cloud) {
                        std::optional<LabelSaveOutcome> outcome = guarded([&]() -> std::optional<LabelSaveOutcome> {
                            return writeAfterCloudSave(path, label, *request, cloud);
                        });
                        hold->reset();
                        done(std::move(outcome));
                    });
    });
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
