#pragma once

#include "services/service_result.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Sends the feedback form to the label service; the pictures are uploaded before
// (HuboOssUploadApi::uploadBytes) and named by their addresses.
class FeedbackSubmitService {
public:
    // `feedbackType` 1 usage, 2 feature, 3 bug, 4 other; a blank contact is left out.
    static void submit(const QString &contact, const QString &description, int feedbackType,
                       const QStringList &imageUrls, QObject *context, std::function<void(const ServiceFlag &)> done);
};
