#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The content of a local picture that may be uploaded: an absolute path to a file of at most
// pictureDownloadMaxBytes that decodes, by its content, as a bmp, gif, jpeg, png or webp picture. Anything
// else (a relative path, a folder, a text file named ".png", a larger file) gives nothing, and a file
// that is too large is never read.
std::optional<QByteArray> uploadablePictureBytes(const QString &path);
