/*
 * Turns error texts and source codes into captions for the views. An error text is compared in
 * turn with the login text, the group of unreadable answers and a table of the remaining client
 * texts; what matches none of them is shown as it came. For a recent file the source code decides,
 * and the cloud id counts only when there is no code.
 */
#include "services/service_texts.h"

#include "platform/translations.h"
#include "services/service_errors.h"

#include <utility>

QString localizedCloudError(const std::optional<QString> &error)
{
    if (!error || error->isEmpty())
        return {};
    if (*error == ServiceError::cloudUnauthorized)
        return trKey(ServiceError::cloudUnauthorized);
    // The clients' own short texts for an answer they could not read, or a refusal without a message.
    if (isUnreadableAnswerError(error))
        return trKey(QStringLiteral("service_error_unreadable_answer"));
    // The clients' other texts of their own, each said in the user's language.
    static const std::pair<QLatin1StringView, const char *> ownTexts[] = {
        {ServiceError::failed, "service_error_refused"},
        {ServiceError::networkError, "service_error_network"},
        {ServiceError::noToken, "service_error_no_token"},
        {ServiceError::invalidId, "service_error_invalid_id"},
        {ServiceError::versionConflict, "service_error_version_conflict"},
        {ServiceError::addressNotConfigured, "service_error_address_not_configured"},
        {ServiceError::addressNotValid, "service_error_address_not_valid"},
        {ServiceError::addressNotSecure, "service_error_address_not_secure"},
    };
    // The whole text must match, case included: "failed" gets its translation, while a service
    // message such as "upload failed" falls through and is shown as it is.
    for (const auto &[text, key] : ownTexts) {
        if (*error == text)
            return trKey(QLatin1String(key));
    }
    return *error;
}

bool isUnreadableAnswerError(const std::optional<QString> &error)
{
    return error
           && (*error == ServiceError::invalidResponse || *error == ServiceError::noData
               || *error == ServiceError::noIdInData);
}

QString labelSourceDisplayName(qint64 code)
{
    switch (code) {
    case 0: return trKey(QStringLiteral("label_source_local"));
    case 1: return QStringLiteral("PC");
    case 2: return QStringLiteral("macOS");
    case 3: return QStringLiteral("Android");
    case 4: return QStringLiteral("iOS");
    case 5: return QStringLiteral("Web");
    default: return trKey(QStringLiteral("label_source_unknown"));
    }
}

QString recentFileSourceLabel(const std::optional<qint64> &code, const std::optional<QString> &cloudId)
{
    // A code that is present wins even if it is not known: code 9 without a cloud id gives the
    // unknown caption, not the local one.
    if (code)
        return labelSourceDisplayName(*code);
    // An empty cloud id counts as not linked.
    const bool linked = cloudId && !cloudId->isEmpty();
    return trKey(linked ? QStringLiteral("label_source_unknown") : QStringLiteral("label_source_local"));
}
