/*
 * Picks the one message that tells the user how a save went. The outcome's fields are tested from
 * the special cases to the general ones and the first match returns, so each later test relies on
 * the earlier ones having failed.
 */
#include "services/label_save_outcome.h"

#include "platform/translations.h"
#include "services/service_texts.h"

#include <QStringList>

QString labelSaveOutcomeToast(const LabelSaveOutcome &outcome, const QString &failureText, const QString &successText)
{
    if (!outcome.picturesUploaded) {
        if (outcome.localSaved)
            return trKey(QStringLiteral("save_success_pictures_not_uploaded"));
        const QString reason = outcome.localError.value_or(QString()).trimmed();
        return reason.isEmpty() ? failureText : reason;
    }
    // Tested before cloudAttempted, since a label kept local is saved without a cloud attempt and
    // would otherwise get the plain success text. A failed write falls through to the error texts
    // below.
    if (outcome.keptLocal && outcome.localSaved)
        return trKey(QStringLiteral("save_success_local_only"));
    if (!outcome.cloudAttempted) {
        const QString reason = outcome.localError.value_or(QString()).trimmed();
        if (outcome.localSaved || reason.isEmpty())
            return outcome.localSaved ? successText : failureText;
        return trKey(QStringLiteral("save_failed_with_reason"), {{QStringLiteral("reason"), reason}});
    }
    const QString cloudReason = localizedCloudError(outcome.cloudError).trimmed();
    if (outcome.localSaved && outcome.cloudSaved)
        return successText;
    // Only a cloud that gave no answer is said to have given none.
    if (outcome.localSaved && outcome.cloudUnconfirmed && (outcome.cloudAnswerLost || cloudReason.isEmpty()))
        return trKey(QStringLiteral("save_success_cloud_unknown"));
    // The cloud part failed here, or its state is unknown for a stated reason although no answer
    // was lost.
    if (outcome.localSaved) {
        if (cloudReason.isEmpty())
            return trKey(QStringLiteral("save_success_cloud_pending"));
        return trKey(QStringLiteral("save_success_cloud_pending_with_reason"), {{QStringLiteral("msg"), cloudReason}});
    }
    if (outcome.cloudSaved)
        return trKey(QStringLiteral("save_local_failed_cloud_synced"));
    QStringList reasons;
    // Neither part succeeded: the file's reason comes before the cloud's, and blank ones are
    // dropped so that no stray space is joined in.
    for (const QString &reason : {outcome.localError.value_or(QString()).trimmed(), cloudReason}) {
        if (!reason.isEmpty())
            reasons << reason;
    }
    return reasons.isEmpty() ? failureText : reasons.join(QLatin1Char(' '));
}
