/*
 * Requests the user's profile and reduces the answer to two optional texts, with every kind of
 * failure ending in the same empty result and no log line.
 */
#include "services/hubo_profile_api.h"

#include "model/map_readers.h"
#include "services/service_answer.h"
#include "services/service_answer_readers.h"
#include "services/service_call.h"

// The text form of the first key present and not null.
static std::optional<QString> firstText(const Json &map, const char *key, const char *otherKey)
{
    const std::optional<QString> text = readServiceText(map, key);
    return text ? text : readServiceText(map, otherKey);
}

static HuboProfileResult readProfile(const HttpAnswer &answer)
{
    // After a transport failure the body is not parsed at all, so an error status never yields
    // profile data.
    const std::optional<Json> body = answer.transportFailed ? std::nullopt : jsonObjectBody(answer);
    if (!body || !answerCodeIs200(*body))
        return {};
    const Json *data = findMapValue(*body, "data");
    if (!data || !data->is_object())
        return {};
    // Each field is looked up on its own under two spellings: {"nick_name": "Ann", "phoneNumber":
    // "123"} fills both, and either may stay empty alone.
    return {firstText(*data, "nickName", "nick_name"), firstText(*data, "phonenumber", "phoneNumber")};
}

void HuboProfileApi::fetchProfile(QObject *context, std::function<void(const HuboProfileResult &)> done)
{
    ServiceCall call;
    call.baseUrl = DesktopApiConfig::accountServiceBaseUrl();
    call.path = QStringLiteral("/api/apis/profile/info");
    call.profile = RequestProfile::Profile;
    sendServiceCall(call, context, [done = std::move(done)](const HttpAnswer &answer) { done(readProfile(answer)); });
}
