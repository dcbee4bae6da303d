/*
 * Posts a generation request as JSON and sorts the reply into a payload, an error, a cancellation
 * or none of these. generate fills a ServiceCall with the body from requestBody, and the handler
 * given to sendServiceCall passes the reply through readAnswer to the caller's done. Malformed
 * replies come back as error results with a reason rather than as exceptions.
 */
#include "services/ai_label_service.h"

#include "model/map_readers.h"
#include "services/service_answer.h"
#include "services/service_call.h"

AiGenerateResult aiLabelFailure(const QString &reason)
{
    return {std::nullopt, reason, false, std::nullopt};
}

namespace {

Json requestBody(const AiGenerateRequest &request)
{
    Json body = Json::object();
    body["description"] = toStdString(request.description);
    body["deepThinking"] = request.deepThinking;
    // Optional members are left out of the body rather than sent as null or empty, so a fresh
    // request carries no trace of a continuation.
    if (request.paperWidth)
        body["paperWidth"] = *request.paperWidth;
    if (request.paperHeight)
        body["paperHeight"] = *request.paperHeight;
    if (request.existingElements && request.existingElements->is_array() && !request.existingElements->empty())
        body["existingElements"] = *request.existingElements;
    if (request.lastPrompt && !request.lastPrompt->isEmpty())
        body["lastPrompt"] = toStdString(*request.lastPrompt);
    return body;
}

// A member that must be of one kind, or absent or null.
bool absentOr(const Json *value, bool (Json::*isKind)() const noexcept)
{
    return !value || value->is_null() || (value->*isKind)();
}

AiGenerateResult readAnswer(const HttpAnswer &answer)
{
    // Tested before the transport failure, so an answer marked as both is reported as a
    // cancellation and shows no error.
    if (answer.cancelled)
        return {std::nullopt, std::nullopt, true, std::nullopt};
    if (answer.transportFailed)
        return aiLabelFailure(transportFailureText(answer));
    // An empty body gives a result with no payload, no error and cancelled false, the same as a
    // code other than 200 below.
    if (answer.body.isEmpty())
        return {};
    const std::optional<Json> body = jsonObjectBody(answer);
    if (!body)
        return aiLabelFailure(QStringLiteral("the answer is not a JSON object"));
    const Json *code = findMapValue(*body, "code");
    if (!absentOr(code, &Json::is_number_integer))
        return aiLabelFailure(QStringLiteral("the answer's code is not an integer"));
    // The kind was checked above, so a code of "200" as text is already an error here, while a
    // missing code or one such as 500 ends without a payload.
    if (!code || *code != 200)
        return {};
    const Json *data = findMapValue(*body, "data");
    if (!absentOr(data, &Json::is_object))
        return aiLabelFailure(QStringLiteral("the answer's data is not an object"));
    // Missing data is not an error: the payload pointer stays null, absentOr accepts it, and the
    // result carries no payload.
    const Json *payload = data ? findMapValue(*data, "payload") : nullptr;
    if (!absentOr(payload, &Json::is_object))
        return aiLabelFailure(QStringLiteral("the answer's payload is not an object"));
    return {payload ? std::optional<Json>(*payload) : std::nullopt, std::nullopt, false, std::nullopt};
}

} // namespace

void AILabelService::generate(const AiGenerateRequest &request, RequestCancellation *cancellation, QObject *context,
                              std::function<void(const AiGenerateResult &)> done)
{
    ServiceCall call;
    call.method = "POST";
    call.baseUrl = DesktopApiConfig::aiServiceBaseUrl();
    call.path = QStringLiteral("/orvane/label/aiGenerate");
    call.jsonBody = requestBody(request);
    call.profile = RequestProfile::AiGeneration;
    call.cancellation = cancellation;
    // The callback is moved into the handler, which therefore owns it and does not depend on this
    // function's parameters staying alive.
    sendServiceCall(call, context, [done = std::move(done)](const HttpAnswer &answer) { done(readAnswer(answer)); });
}
