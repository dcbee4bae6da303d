#pragma once

#include <QFuture>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The box of a picture inserted as a new image element: its proportions with the longer side 180 px. None for
// an empty path, a web address (nothing is downloaded), a data address without data after a comma, or bytes
// that do not read or decode as a picture.
std::optional<QSizeF> labelInsertImageLogicalSize(const QString &path);
// The same, read and decoded on a worker thread; `done` is called with it on the application's thread while
// `context` lives.
QFuture<std::optional<QSizeF>> decodeLabelInsertImageLogicalSize(const QString &path, QObject *context,
                                                                 std::function<void(const std::optional<QSizeF> &)> done);
