#pragma once

#include "model/label_json.h"
#include "services/desktop_api_config.h"
#include "services/http_exchange.h"
#include "services/request_profile.h"
#include "services/service_result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Query parameters in the order they are sent.
using QueryParameters = QList<std::pair<QString, QString>>;

// One request to a vendor service: the service's base address, the operation's path, its query
// parameters or JSON body, and the profile that fixes headers and time limits.
struct ServiceCall {
    QByteArray method = "GET";
    QString baseUrl;
    QString path;
    QueryParameters query;
    std::optional<Json> jsonBody;
    RequestProfile profile = RequestProfile::LabelService;
};

// The request address with its query, every key and value percent-encoded ("+" included, which
// servers would read as a blank); or the reason why the address is refused.
ServiceAddress serviceCallAddress(const ServiceCall &call);

// Sends the call with a client of its own; a refused address or a body that cannot be encoded
// answers as a transport failure without any request. See sendHttpCall for `context`.
void sendServiceCall(const ServiceCall &call, QObject *context, std::function<void(const HttpAnswer &)> done);

// A call to the label service (its address replaces `call.baseUrl`), judged by the label service's
// answer rules (readLabelServiceEnvelope).
void callLabelService(ServiceCall call, QObject *context, std::function<void(const ServiceResult<Json> &)> done);
