#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Uploads pictures to the account service's object store; the answer is the picture's address.
// Every failure (a file that is no uploadable picture, transport, status, an answer without an
// address) gives nothing; the callers show their own message.
class HuboOssUploadApi {
public:
    using Done = std::function<void(const std::optional<QString> &address)>;

    // A label picture, into "qembra/label"; only a picture that uploadablePictureBytes accepts is read
    // and sent, under the last component of the trimmed path.
    static void uploadFileFromPath(const QString &path, QObject *context, Done done);
    // A feedback picture, into "qembra/feedback", named `fileName` trimmed, or "image.jpg".
    static void uploadBytes(const QByteArray &bytes, const QString &fileName, QObject *context, Done done);
};

// True when a picture reference is a local file path that must be uploaded before the label leaves
// the program: not empty after trimming, and not a web, blob or data address ("http://", "https://",
// "blob:", "data:" in any case) nor an "idb://" or "cloud://" reference (in this case).
bool imagePathNeedsOssUpload(const std::optional<QString> &reference);
