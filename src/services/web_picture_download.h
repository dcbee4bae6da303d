#pragma once

#include "model/picture_limits.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Downloads one picture a label names on the web, by the request conventions of the services: no credentials
// or headers of ours (the host is anyone's), the picture profile's time limits, redirects only within the
// same origin and at most maxBytes. done gets the bytes, or none when the download failed; it is not called
// once context is gone.
void downloadWebPicture(const QString &address, QObject *context, std::function<void(std::optional<QByteArray>)> done,
                        qint64 maxBytes = pictureDownloadMaxBytes);
