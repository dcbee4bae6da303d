#include "services/service_call.h"

#include "services/service_errors.h"

#include <QByteArrayList>
#include <QHttpPart>

#include <memory>

QByteArray encodedParameters(const QueryParameters &parameters)
{
    QByteArrayList pairs;
    for (const auto &[key, value] : parameters)
        pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return pairs.join('&');
}

static std::shared_ptr<QHttpMultiPart> multipartBody(const MultipartFile &file)
{
    auto multipart = std::make_shared<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    QHttpPart part;
    // Quotes and line breaks of a file name would end the header value early.
    QString fileName = file.fileName;
    fileName.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_'));
    fileName.replace(QLatin1Char('\n'), QLatin1Char('_'));
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"" + file.fieldName.toUtf8() + "\"; filename=\"" + fileName.toUtf8() + '"');
    part.setRawHeader("Content-Type", "application/octet-stream");
    part.setBody(file.content);
    multipart->append(part);
    return multipart;
}

ServiceAddress serviceCallAddress(const ServiceCall &call)
{
    ServiceAddress address = serviceAddress(call.baseUrl, call.path);
    if (address.refusal.isEmpty() && !call.query.isEmpty())
        address.url.setQuery(QString::fromLatin1(encodedParameters(call.query)), QUrl::StrictMode);
    return address;
}

void sendServiceCall(const ServiceCall &call, QObject *context, std::function<void(const HttpAnswer &)> done)
{
    const ServiceAddress address = serviceCallAddress(call);
    if (!address.refusal.isEmpty())
        return answerWithoutRequest(address.refusal, context, std::move(done));
    HttpCall http;
    http.method = call.method;
    http.limits = requestTimeLimits(call.profile);
    http.cancellation = call.cancellation;
    QByteArray contentType;
    if (call.jsonBody) {
        try {
            http.body = QByteArray::fromStdString(encodeLabelJson(*call.jsonBody));
        } catch (const LabelJsonError &error) {
            return answerWithoutRequest(QString::fromUtf8(error.what()), context, std::move(done));
        }
        contentType = "application/json";
    } else if (call.formBody) {
        http.body = encodedParameters(*call.formBody);
        contentType = "application/x-www-form-urlencoded";
    } else if (call.multipartFile) {
        http.multipart = multipartBody(*call.multipartFile);
    }
    http.request = buildServiceRequest(call.profile, address.url, contentType);
    http.maxAnswerBytes = serviceAnswerMaxBytes;
    sendHttpCall(std::move(http), context, [done = std::move(done)](HttpAnswer answer) {
        // Every reader reports its transport failures by their description: an oversize answer reads as one
        // that is not a valid answer, whatever the service.
        if (answer.tooLarge)
            answer.failureDescription = ServiceError::invalidResponse;
        done(answer);
    });
}

void callLabelService(ServiceCall call, QObject *context, std::function<void(const ServiceResult<Json> &)> done,
                      TextCode text)
{
    call.baseUrl = DesktopApiConfig::labelServiceBaseUrl();
    sendServiceCall(call, context, [text, done = std::move(done)](const HttpAnswer &answer) {
        done(readLabelServiceEnvelope(answer, text));
    });
}

ServiceCall labelServicePost(const QString &path, Json body)
{
    ServiceCall call;
    call.method = "POST";
    call.path = path;
    call.jsonBody = std::move(body);
    return call;
}

void callLabelServiceForFlag(ServiceCall call, QObject *context, std::function<void(const ServiceFlag &)> done,
                             TextCode text)
{
    callLabelService(
        std::move(call), context,
        [done = std::move(done)](const ServiceResult<Json> &envelope) {
            done(envelope.succeeded() ? serviceFlagSuccess() : serviceFlagFailure(*envelope.error));
        },
        text);
}
