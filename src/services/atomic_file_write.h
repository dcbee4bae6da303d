#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` all at once: the bytes go to a temporary file beside it,
// which takes the file's place only when every byte was written. On failure the old file is left
// as it was, false is returned and `error` describes the failure.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error);
