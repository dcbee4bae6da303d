/*
 * Sorts a label service answer into success or one kind of failure. readLabelServiceEnvelope
 * parses the body once and then tests in a fixed order: version conflict, transport failure,
 * unusable body, expired login, any other code, success. The order matters because one answer can
 * match several tests, and the first match decides which marks (conflict, refused, not found) the
 * caller sees.
 */
#include "services/service_answer.h"

#include "model/map_readers.h"
#include "services/service_answer_readers.h"
#include "services/service_errors.h"

#include <string>

static bool isJsonContentType(const QByteArray &contentType)
{
    // Parameters are cut off: "Application/JSON; charset=utf-8" becomes "application/json". A
    // missing type gives an empty text, which is not JSON.
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    return mediaType == "application/json" || mediaType == "text/json" || mediaType.endsWith("+json");
}

std::optional<Json> jsonObjectBody(const HttpAnswer &answer)
{
    if (!isJsonContentType(answer.contentType))
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is no object and so ends
    // as nothing below.
    Json body = Json::parse(answer.body.constBegin(), answer.body.constEnd(), nullptr, false);
    if (!body.is_object())
        return std::nullopt;
    return body;
}

static bool numberEquals(const Json &value, double number)
{
    // Compared as a double, so 200 and 200.0 both match; the text "200" does not.
    return value.is_number() && value.get<double>() == number;
}

bool answerCodeIs200(const Json &answer, TextCode text)
{
    const Json *code = findMapValue(answer, "code");
    if (!code)
        return false;
    return numberEquals(*code, 200) || (text == TextCode::Accepted && code->is_string() && *code == "200");
}

bool mapIndicatesUnauthorized(const Json &answer)
{
    const Json *code = findMapValue(answer, "code");
    if (!code)
        return false;
    return numberEquals(*code, 401) || (code->is_string() && code->get_ref<const std::string &>() == "401");
}

QString transportFailureText(const HttpAnswer &answer)
{
    return answer.failureDescription.isEmpty() ? QString(ServiceError::networkError) : answer.failureDescription;
}

// Whether the answer's "code" is the number or its text.
static bool codeIs(const Json &answer, int number)
{
    const Json *code = findMapValue(answer, "code");
    return code
           && (numberEquals(*code, number)
               || (code->is_string() && code->get_ref<const std::string &>() == std::to_string(number)));
}

// A version conflict, by its HTTP status or its code: the service holds a newer version than the one sent.
static ServiceResult<Json> versionConflict(const std::optional<Json> &body)
{
    auto result = ServiceResult<Json>::failure(
        (body ? readServiceText(*body, "msg") : std::nullopt).value_or(ServiceError::versionConflict));
    result.versionConflict = true;
    return result;
}

// The service's own refusal of a request it got; "not found" when its envelope says so.
static ServiceResult<Json> refusal(QString text, const std::optional<Json> &body)
{
    auto result = ServiceResult<Json>::failure(std::move(text));
    result.refused = true;
    // Only the envelope's own code counts: an HTTP 404 whose body lacks code 404 is refused but
    // not marked as not found.
    result.notFound = body && codeIs(*body, 404);
    return result;
}

// A server that failed (HTTP 5xx) did not refuse the request: it may hold anything.
static bool serverFailed(const HttpAnswer &answer)
{
    return answer.status >= 500 && answer.status <= 599;
}

ServiceResult<Json> readLabelServiceEnvelope(const HttpAnswer &answer, TextCode text)
{
    const std::optional<Json> body = jsonObjectBody(answer);
    // Tested before the transport failure and the code check, either of which would report the
    // conflict as a plain refusal.
    if (answer.status == 409 || (body && codeIs(*body, 409)))
        return versionConflict(body);
    if (answer.transportFailed) {
        if (answer.status == 401)
            return ServiceResult<Json>::failure(ServiceError::cloudUnauthorized);
        const std::optional<QString> message = body ? readServiceText(*body, "msg") : std::nullopt;
        // Must come before the message test: a 503 with a "msg" keeps that text but is not marked
        // as refused, so the caller cannot take it that nothing was stored.
        if (serverFailed(answer))
            return ServiceResult<Json>::failure(message.value_or(transportFailureText(answer)));
        if (message)
            return refusal(*message, body);
        // An answer without a readable "msg", such as an HTML error page with status 403, is still
        // a refusal, described by the client's text.
        if (answer.hasAnswer())
            return refusal(transportFailureText(answer), body);
        // No answer came, so nothing is known to be refused; answerLost() is passed on with the
        // failure.
        return ServiceResult<Json>::failure(transportFailureText(answer), answer.answerLost());
    }
    if (!body)
        return ServiceResult<Json>::failure(ServiceError::invalidResponse);
    // Tested before the general code check so that the error is exactly cloudUnauthorized, the
    // text by which callLabelService recognises an expired login.
    if (mapIndicatesUnauthorized(*body))
        return ServiceResult<Json>::failure(ServiceError::cloudUnauthorized);
    // An envelope without any "code" also lands here.
    if (!answerCodeIs200(*body, text))
        return refusal(readServiceText(*body, "msg").value_or(ServiceError::failed), body);
    return ServiceResult<Json>::success(*body);
}
