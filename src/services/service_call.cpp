#include "services/service_call.h"

#include "services/service_answer.h"

#include <QStringList>

static QString encodedQuery(const QueryParameters &query)
{
    QStringList pairs;
    for (const auto &[key, value] : query)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join(QLatin1Char('&'));
}

ServiceAddress serviceCallAddress(const ServiceCall &call)
{
    ServiceAddress address = serviceAddress(call.baseUrl, call.path);
    if (address.refusal.isEmpty() && !call.query.isEmpty())
        address.url.setQuery(encodedQuery(call.query), QUrl::StrictMode);
    return address;
}

void sendServiceCall(const ServiceCall &call, QObject *context, std::function<void(const HttpAnswer &)> done)
{
    const ServiceAddress address = serviceCallAddress(call);
    if (!address.refusal.isEmpty())
        return answerWithoutRequest(address.refusal, context, std::move(done));
    QByteArray body;
    if (call.jsonBody) {
        try {
            body = QByteArray::fromStdString(encodeLabelJson(*call.jsonBody));
        } catch (const LabelJsonError &error) {
            return answerWithoutRequest(QString::fromUtf8(error.what()), context, std::move(done));
        }
    }
    sendHttpCall({call.method, buildServiceRequest(call.profile, address.url), body, requestTimeLimits(call.profile)},
                 context, std::move(done));
}

void callLabelService(ServiceCall call, QObject *context, std::function<void(const ServiceResult<Json> &)> done)
{
    call.baseUrl = DesktopApiConfig::labelServiceBaseUrl();
    sendServiceCall(call, context,
                    [done = std::move(done)](const HttpAnswer &answer) { done(readLabelServiceEnvelope(answer)); });
}
