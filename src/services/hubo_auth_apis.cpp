/*
 * Each public function lists its text members, posts them to the account service and hands the
 * parsed answer to its callback. requestCode and logIn share post() and differ in the parser:
 * parseAjaxOk gives a plain flag, parseTokenResponse the token. Both parsers first go through
 * accountAnswer, which settles transport failures and unreadable bodies, and then check the code
 * inside the body. No state is kept between calls.
 */
#include "services/hubo_auth_apis.h"

#include "model/map_readers.h"
#include "services/service_answer.h"
#include "services/service_answer_readers.h"
#include "services/service_call.h"
#include "services/service_errors.h"

namespace {

using Members = QueryParameters;

// Decides which body field of the ServiceCall post() fills; the phone functions use Form, the
// e-mail and password ones Json.
enum class BodyEncoding { Json, Form };

// The answer object of a successful exchange, or the error text of a failed one.
ServiceResult<Json> accountAnswer(const HttpAnswer &answer)
{
    // Read before the transport check because an error status can carry a body too: a 401 with
    // {"msg": "wrong code"} fails with "wrong code", while one without a readable "msg" falls back
    // to the transport text.
    const std::optional<Json> body = jsonObjectBody(answer);
    if (answer.transportFailed) {
        const std::optional<QString> message = body ? readServiceText(*body, "msg") : std::nullopt;
        return ServiceResult<Json>::failure(message.value_or(transportFailureText(answer)));
    }
    if (!body)
        return ServiceResult<Json>::failure(ServiceError::invalidResponse);
    return ServiceResult<Json>::success(*body);
}

// For an answer that arrived intact but whose code refuses the request; the service's own text
// goes before the general error.
QString messageOrFailed(const Json &answer)
{
    return readServiceText(answer, "msg").value_or(ServiceError::failed);
}

// A good HTTP status is not enough, as the body has a code of its own: status 200 with a body code
// of 500 and "msg" "try later" becomes a failure reading "try later".
ServiceFlag parseAjaxOk(const HttpAnswer &http)
{
    const ServiceResult<Json> answer = accountAnswer(http);
    if (!answer.succeeded())
        return serviceFlagFailure(*answer.error);
    return answerCodeIs200(*answer.value) ? serviceFlagSuccess() : serviceFlagFailure(messageOrFailed(*answer.value));
}

// The checks run from the outside in, so the first thing wrong names the error: a refused code
// reports the service's "msg" even when "data" is missing as well.
ServiceResult<QString> parseTokenResponse(const HttpAnswer &http)
{
    using Result = ServiceResult<QString>;
    const ServiceResult<Json> answer = accountAnswer(http);
    if (!answer.succeeded())
        return Result::failure(*answer.error);
    if (!answerCodeIs200(*answer.value))
        return Result::failure(messageOrFailed(*answer.value));
    // Points into the answer held above, so it is valid only as long as that local lives.
    const Json *data = findMapValue(*answer.value, "data");
    if (!data || !data->is_object())
        return Result::failure(ServiceError::noData);
    const std::optional<QString> token = readServiceText(*data, "token");
    // An empty token counts as a missing one, so a success carries a token with at least one
    // character.
    if (!token || token->isEmpty())
        return Result::failure(ServiceError::noToken);
    return Result::success(*token);
}

// Fills exactly one of the two body fields. The path is converted to a QString here and must be
// Latin-1.
void post(const char *path, BodyEncoding encoding, const Members &members, QObject *context,
          std::function<void(const HttpAnswer &)> done)
{
    ServiceCall call;
    call.method = "POST";
    call.baseUrl = DesktopApiConfig::accountServiceBaseUrl();
    call.path = QString::fromLatin1(path);
    call.profile = RequestProfile::AccountLogin;
    if (encoding == BodyEncoding::Form) {
        call.formBody = members;
    } else {
        Json body = Json::object();
        // Values go in as JSON strings, never numbers, so a code such as "0123" keeps its leading
        // zero.
        for (const auto &[key, value] : members)
            body[toStdString(key)] = toStdString(value);
        call.jsonBody = std::move(body);
    }
    sendServiceCall(call, context, std::move(done));
}

void requestCode(const char *path, BodyEncoding encoding, const Members &members, QObject *context,
                 CodeRequestDone done)
{
    post(path, encoding, members, context,
         [done = std::move(done)](const HttpAnswer &answer) { done(parseAjaxOk(answer)); });
}

void logIn(const char *path, BodyEncoding encoding, const Members &members, QObject *context, LoginDone done)
{
    post(path, encoding, members, context,
         [done = std::move(done)](const HttpAnswer &answer) { done(parseTokenResponse(answer)); });
}

} // namespace

void HuboEmailAuthApi::sendLoginCode(const QString &email, QObject *context, CodeRequestDone done)
{
    requestCode("/api/apis/auth/get_email_code", BodyEncoding::Json,
                {{QStringLiteral("email"), email}, {QStringLiteral("type"), QStringLiteral("login")}}, context,
                std::move(done));
}

// Although the path speaks of registering, the answer is read as a log-in and must carry a token
// under "data".
void HuboEmailAuthApi::loginWithEmail(const QString &email, const QString &code, QObject *context, LoginDone done)
{
    logIn("/api/apis/auth/email_register", BodyEncoding::Json,
          {{QStringLiteral("email"), email}, {QStringLiteral("code"), code}}, context, std::move(done));
}

void HuboPhoneAuthApi::sendVerificationCode(const QString &phone, QObject *context, CodeRequestDone done)
{
    requestCode("/api/apis/auth/get_phone_code", BodyEncoding::Form, {{QStringLiteral("phone"), phone}}, context,
                std::move(done));
}

void HuboPhoneAuthApi::loginWithPhone(const QString &phone, const QString &code, QObject *context, LoginDone done)
{
    logIn("/api/apis/auth/phone_register", BodyEncoding::Form,
          {{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}}, context, std::move(done));
}

// The password travels in the JSON body, not in the query, so it does not become part of the
// address.
void HuboPasswordAuthApi::loginWithPassword(const QString &account, const QString &password, QObject *context,
                                            LoginDone done)
{
    logIn("/api/apis/auth/password_login", BodyEncoding::Json,
          {{QStringLiteral("account"), account}, {QStringLiteral("password"), password}}, context, std::move(done));
}
