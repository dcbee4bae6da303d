/*
 * A save runs as one deferred step: it settles a target path, writes the file and hands the
 * outcome to the callback. The outcome carries the request's cloud link back unchanged, and the
 * toast text depends only on whether the local write succeeded.
 */
#include "app/placeholder_label_save.h"

#include "services/label_file_name.h"
#include "services/label_save_service.h"

#include <QTimer>

namespace {

bool hasLocalPath(const std::optional<QString> &path)
{
    return path && !path->trimmed().isEmpty() && !path->startsWith(QStringLiteral("idb://")) &&
           !path->startsWith(QStringLiteral("cloud://"));
}

std::optional<LabelSaveOutcome> writeLocalCopy(const LabelSaveRequest &request)
{
    std::optional<QString> path = request.filePath;
    if (!hasLocalPath(path)) {
        const std::optional<QString> folder = LabelSaveService::ensureSaveDir();
        path = folder ? labelFilePathForTitle(*folder, request.title) : std::nullopt;
    }
    // Having no path yields no outcome at all, while a failed write still yields one, with
    // localSaved false and the error text.
    if (!path)
        return std::nullopt;
    LabelSaveOutcome outcome;
    outcome.filePath = *path;
    outcome.cloudId = request.cloudId;
    outcome.cloudVersion = request.cloudVersion;
    QString error;
    outcome.localSaved = LabelSaveService::writeLabelFile(
        *path, request.labelData, LabelFileBookkeeping{request.cloudId, request.cloudVersion, 1}, &error);
    if (!outcome.localSaved)
        outcome.localError = error;
    return outcome;
}

} // namespace

void saveLabelLocally(const LabelSaveRequest &request, QObject *context, LabelSaveDone done)
{
    QTimer::singleShot(0, context, [request, done = std::move(done)] { done(writeLocalCopy(request)); });
}

QString labelSaveOutcomeToast(const LabelSaveOutcome &outcome, const QString &failureText, const QString &successText)
{
    return outcome.localSaved ? successText : failureText;
}
