/*
 * Sends picture bytes to the account service as a multipart POST and reduces the outcome to an
 * address or nothing. Both upload functions choose a folder and a file name and meet in upload();
 * uploadedAddress judges the answer and logs the reason for a failure, since the callback receives
 * none. imagePathNeedsOssUpload stands apart and only classifies a reference, without touching the
 * network or the file.
 */
#include "services/hubo_oss_upload_api.h"

#include "model/label_picture_path.h"
#include "model/map_readers.h"
#include "services/service_answer.h"
#include "services/service_answer_readers.h"
#include "services/service_call.h"
#include "services/uploadable_picture.h"

#include <QFileInfo>
#include <QtDebug>

static std::optional<QString> uploadedAddress(const HttpAnswer &answer)
{
    if (answer.transportFailed) {
        qWarning().noquote() << "[HuboOssUploadApi] upload failed:" << transportFailureText(answer);
        return std::nullopt;
    }
    const std::optional<Json> body = jsonObjectBody(answer);
    // Here "data" is itself the address string, not an object as in the log-in answers. The
    // pointer leads into the body above, so the text is converted before that goes out of scope.
    const Json *data = body && answerCodeIs200(*body, TextCode::Accepted) ? findMapValue(*body, "data") : nullptr;
    // One test covers an unreadable body, a refused code, and "data" that is missing, not a string
    // or empty.
    if (!data || !data->is_string() || data->get_ref<const std::string &>().empty()) {
        qWarning().noquote() << "[HuboOssUploadApi] the answer carries no address";
        return std::nullopt;
    }
    return toQString(data->get_ref<const std::string &>());
}

static void upload(const QString &folder, MultipartFile file, QObject *context, HuboOssUploadApi::Done done)
{
    ServiceCall call;
    call.method = "POST";
    call.baseUrl = DesktopApiConfig::accountServiceBaseUrl();
    call.path = QStringLiteral("/api/apis/app/oss/upload");
    call.query = {{QStringLiteral("path"), folder}};
    call.multipartFile = std::move(file);
    call.profile = RequestProfile::ImageUpload;
    sendServiceCall(call, context,
                    [done = std::move(done)](const HttpAnswer &answer) { done(uploadedAddress(answer)); });
}

void HuboOssUploadApi::uploadFileFromPath(const QString &path, QObject *context, Done done)
{
    const QString trimmed = path.trimmed();
    const std::optional<QByteArray> bytes = uploadablePictureBytes(trimmed);
    if (!bytes) {
        // Sent through the same parser as a real answer: it is marked as a failed transport, so
        // the callback gets nothing, and gets it later from the event loop instead of inside this
        // call.
        return answerWithoutRequest(
            QStringLiteral("not an uploadable picture: ") + trimmed, context,
            [done = std::move(done)](const HttpAnswer &answer) { done(uploadedAddress(answer)); });
    }
    upload(QStringLiteral("qembra/label"), {QStringLiteral("file"), QFileInfo(trimmed).fileName(), *bytes}, context,
           std::move(done));
}

void HuboOssUploadApi::uploadBytes(const QByteArray &bytes, const QString &fileName, QObject *context, Done done)
{
    // Unlike the path variant, the bytes are not checked here; only a blank name is replaced.
    const QString name = fileName.trimmed().isEmpty() ? QStringLiteral("image.jpg") : fileName.trimmed();
    upload(QStringLiteral("qembra/feedback"), {QStringLiteral("file"), name, bytes}, context, std::move(done));
}

// No value is treated like an empty text. What passes every test counts as a local path, for
// example "C:/pics/a.png"; whether the file exists is not checked.
bool imagePathNeedsOssUpload(const std::optional<QString> &reference)
{
    const QString trimmed = reference.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return false;
    if (labelImagePathIsRemote(trimmed))
        return false;
    for (const char *scheme : {"blob:", "data:"}) {
        if (trimmed.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return false;
    }
    return !trimmed.startsWith(QLatin1String("idb://")) && !trimmed.startsWith(QLatin1String("cloud://"));
}
