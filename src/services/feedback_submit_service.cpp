/*
 * Builds the JSON body of the feedback form, posts it under the feedback profile and leaves it to
 * the shared call helper to report a flag.
 */
#include "services/feedback_submit_service.h"

#include "services/service_call.h"

void FeedbackSubmitService::submit(const QString &contact, const QString &description, int feedbackType,
                                   const QStringList &imageUrls, QObject *context,
                                   std::function<void(const ServiceFlag &)> done)
{
    Json body = Json::object();
    body["feedbackType"] = feedbackType;
    body["description"] = toStdString(description);
    // Set up before the loop, so that a form without pictures sends an empty array instead of no
    // member.
    body["imageUrls"] = Json::array();
    for (const QString &url : imageUrls)
        body["imageUrls"].push_back(toStdString(url));
    if (const QString trimmed = contact.trimmed(); !trimmed.isEmpty())
        body["contact"] = toStdString(trimmed);
    ServiceCall call = labelServicePost(QStringLiteral("/app/flutter/feedback/submit"), std::move(body));
    call.profile = RequestProfile::Feedback;
    callLabelServiceForFlag(call, context, std::move(done), TextCode::Accepted);
}
