#pragma once

#include "model/label_json.h"
#include "services/http_exchange.h"
#include "services/service_result.h"

#include <optional>

// The answer body as a JSON object, when the answer declares a JSON content type and its body is
// one; nothing otherwise (a body of another type stays text).
std::optional<Json> jsonObjectBody(const HttpAnswer &answer);

// Whether a success code written as text ("200") counts, which differs between the services.
enum class TextCode { Refused, Accepted };

// True when the answer's "code" is the number 200, or the text "200" where that is accepted.
bool answerCodeIs200(const Json &answer, TextCode text = TextCode::Refused);

// True when the answer's "code" is the number 401 or the text "401".
bool mapIndicatesUnauthorized(const Json &answer);

// The answer rules of the label service (labels, folders, feedback): a transport failure gives
// "cloud_unauthorized" for HTTP 401, else the answer's "msg", else the client's description or
// "network error"; a body that is not a JSON object gives "invalid response"; a code 401 gives
// "cloud_unauthorized"; any code but 200 gives "msg" or "failed". HTTP 409 or a code 409 is a version conflict
// ("msg", or "version conflict"), marked as such. A code or an HTTP status of the client's range (4xx) is the
// service refusing the request, marked as refused, and with the code 404 as not found; an HTTP 5xx is the service
// failing, no refusal. Success gives the whole envelope, whose "data" the operation reads.
ServiceResult<Json> readLabelServiceEnvelope(const HttpAnswer &answer, TextCode text = TextCode::Refused);

// The transport failure's error text: its description, or "network error" when it has none.
QString transportFailureText(const HttpAnswer &answer);
