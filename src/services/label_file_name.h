#pragma once

#include <QString>

#include <functional>
#include <optional>

// The one way a label title becomes a file name, shared by every writer: path separators, characters
// that file names cannot hold, control characters and bidirectional controls become "_", the name is trimmed of blanks
// and of dots (Windows drops trailing ones; leading ones would hide the file), Windows device names ("con", "lpt1") get
// a leading "_", the name is cut to a length every file system takes, and an empty result, "." or ".." becomes
// `emptyName`.
QString labelFileBaseName(const QString &title, const QString &emptyName = QStringLiteral("untitled"));

// The path of the title's ".qbl" file directly inside `folder`; nothing when the result would lie
// anywhere else.
std::optional<QString> labelFilePathForTitle(const QString &folder, const QString &title);

// The first of `name`, "name (1)", "name (2)", … up to "name (limit)" that `taken` refuses; nothing when every
// one is taken.
std::optional<QString> firstFreeNumberedName(const QString &name, const std::function<bool(const QString &)> &taken,
                                             int limit = 9999);
