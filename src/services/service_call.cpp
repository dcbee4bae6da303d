/*
 * Carries a ServiceCall from description to judged result. sendServiceCall builds the address,
 * encodes the body, adds the profile's headers and limits and hands all of it to sendHttpCall.
 * callLabelService wraps it for the label service: it fills in the base address, judges the answer
 * and drops a login the service rejected. callLabelServiceForFlag in turn reduces that result to
 * success or an error text. Problems found before sending reach the same callback as failed
 * answers do.
 */
#include "services/service_call.h"

#include "services/cloud_auth_storage.h"
#include "services/service_errors.h"

#include <QByteArrayList>
#include <QUuid>

#include <tuple>
#include <utility>

QByteArray encodedParameters(const QueryParameters &parameters)
{
    QByteArrayList pairs;
    // The pair ("q", "a b+c") becomes "q=a%20b%2Bc". Order and repeated keys are kept.
    for (const auto &[key, value] : parameters)
        pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return pairs.join('&');
}

// A multipart form body of one file part, and its content type. Written here rather than by QHttpMultiPart, whose body
// Qt may send a second time (see sendHttpCall).
static std::pair<QByteArray, QByteArray> multipartBody(const MultipartFile &file)
{
    // A fresh random boundary for each body, as the file content is inserted unescaped and must
    // not contain it.
    const QByteArray boundary = "qembra-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // Quotes and line breaks of a file name would end the header value early.
    QString fileName = file.fileName;
    fileName.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_'));
    fileName.replace(QLatin1Char('\n'), QLatin1Char('_'));
    QByteArray body = "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + file.fieldName.toUtf8() + "\"; filename=\"" + fileName.toUtf8()
            + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += file.content;
    // The trailing "--" marks the end of the whole form; the line break before the boundary is not
    // part of the file.
    body += "\r\n--" + boundary + "--\r\n";
    return {body, "multipart/form-data; boundary=" + boundary};
}

ServiceAddress serviceCallAddress(const ServiceCall &call)
{
    ServiceAddress address = serviceAddress(call.baseUrl, call.path);
    // The query is already encoded and plain ASCII, so it is set as it stands. A refused address
    // is left without one.
    if (address.refusal.isEmpty() && !call.query.isEmpty())
        address.url.setQuery(QString::fromLatin1(encodedParameters(call.query)), QUrl::StrictMode);
    return address;
}

void sendServiceCall(const ServiceCall &call, QObject *context, std::function<void(const HttpAnswer &)> done)
{
    const ServiceAddress address = serviceCallAddress(call);
    // The callback is handed over here too, so a caller learns of a refused address in the same
    // way as of a failed request.
    if (!address.refusal.isEmpty())
        return answerWithoutRequest(address.refusal, context, std::move(done));
    HttpCall http;
    http.method = call.method;
    http.limits = requestTimeLimits(call.profile);
    http.cancellation = call.cancellation;
    QByteArray contentType;
    // The first body that is set wins, in the order JSON, form, multipart; with none the request
    // goes out without a body.
    if (call.jsonBody) {
        try {
            http.body = QByteArray::fromStdString(encodeLabelJson(*call.jsonBody));
        } catch (const LabelJsonError &error) {
            // Encoding can throw; the error becomes a failed answer instead of leaving this
            // function, and nothing is sent.
            return answerWithoutRequest(QString::fromUtf8(error.what()), context, std::move(done));
        }
        contentType = "application/json";
    } else if (call.formBody) {
        http.body = encodedParameters(*call.formBody);
        contentType = "application/x-www-form-urlencoded";
    } else if (call.multipartFile) {
        std::tie(http.body, contentType) = multipartBody(*call.multipartFile);
    }
    // Of the profiles, only AccountLogin uses the content type passed here; the others fix their
    // own or set none.
    http.request = buildServiceRequest(call.profile, address.url, contentType);
    // Set after the profile's headers, replacing any type they fixed: the receiver can split the
    // body only with this call's boundary.
    if (call.multipartFile)
        http.request.setRawHeader("Content-Type", contentType);
    http.maxAnswerBytes = serviceAnswerMaxBytes;
    // The answer is taken by value so that its description can be changed before it is passed on.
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
    // The token the request carries: built into its headers now.
    const std::optional<QString> sentToken = CloudAuthStorage::token();
    sendServiceCall(call, context, [text, sentToken, done = std::move(done)](const HttpAnswer &answer) {
        const ServiceResult<Json> result = readLabelServiceEnvelope(answer, text);
        // Matches both HTTP 401 and a code 401 in the body. The token captured at sending is
        // passed, not the current one, because the user may have logged in again meanwhile. This
        // runs before the callback, which therefore sees the login state as updated.
        if (result.error == QString(ServiceError::cloudUnauthorized))
            CloudAuthStorage::forgetExpired(sentToken);
        done(result);
    });
}

ServiceCall labelServicePost(const QString &path, Json body)
{
    // The base address stays empty for callLabelService to fill in, and the profile keeps its
    // LabelService default.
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
            // Reading the error relies on every failed result carrying one. The envelope's data is
            // dropped.
            done(envelope.succeeded() ? serviceFlagSuccess() : serviceFlagFailure(*envelope.error));
        },
        text);
}
