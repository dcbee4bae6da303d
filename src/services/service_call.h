#pragma once

#include "model/label_json.h"
#include "services/desktop_api_config.h"
#include "services/http_exchange.h"
#include "services/request_profile.h"
#include "services/service_answer.h"
#include "services/service_result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Query parameters in the order they are sent.
using QueryParameters = QList<std::pair<QString, QString>>;

// One file part of a multipart form body.
struct MultipartFile {
    QString fieldName;
    QString fileName;
    QByteArray content;
};

// One request to a vendor service: the service's base address, the operation's path, its query
// parameters and at most one body (JSON, form-encoded or multipart), and the profile that fixes
// headers and time limits.
struct ServiceCall {
    QByteArray method = "GET";
    QString baseUrl;
    QString path;
    QueryParameters query;
    std::optional<Json> jsonBody;
    std::optional<QueryParameters> formBody; // encoded as the query is
    std::optional<MultipartFile> multipartFile;
    RequestProfile profile = RequestProfile::LabelService;
    QPointer<RequestCancellation> cancellation;
};

// Key=value pairs joined by "&", every key and value percent-encoded ("+" included, which servers
// would read as a blank): the query and form-encoded bodies alike.
QByteArray encodedParameters(const QueryParameters &parameters);

// The request address with its query, every key and value percent-encoded ("+" included, which
// servers would read as a blank); or the reason why the address is refused.
ServiceAddress serviceCallAddress(const ServiceCall &call);

// The most an answer of a vendor service may hold (all of them are JSON); a larger one is ended as it arrives.
inline constexpr qint64 serviceAnswerMaxBytes = 8 * 1024 * 1024;

// Sends the call with a client of its own; a refused address or a body that cannot be encoded
// answers as a transport failure without any request. An answer past serviceAnswerMaxBytes ends as a transport
// failure described as "invalid response", without its body. See sendHttpCall for `context`.
void sendServiceCall(const ServiceCall &call, QObject *context, std::function<void(const HttpAnswer &)> done);

// A call to the label service (its address replaces `call.baseUrl`), judged by the label service's
// answer rules (readLabelServiceEnvelope).
void callLabelService(ServiceCall call, QObject *context, std::function<void(const ServiceResult<Json> &)> done,
                      TextCode text = TextCode::Refused);

// A POST of a JSON body to a path of the label service.
ServiceCall labelServicePost(const QString &path, Json body);

// A label service call whose success carries no value: (true) or (false, its error text).
void callLabelServiceForFlag(ServiceCall call, QObject *context, std::function<void(const ServiceFlag &)> done,
                             TextCode text = TextCode::Refused);
