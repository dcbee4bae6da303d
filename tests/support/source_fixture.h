#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Writes `text` as the file `path` below `root`, making its folders; false when it cannot. Guard tests of the
// source tree run their checks on such small trees.
bool writeSourceFixture(const QString &root, const QString &path, const QByteArray &text);

// What a guard test does with the texts of string and character literals (raw ones included).
enum class LiteralTexts { keep, blank };

// C++ source `text` with its comments blanked out, line breaks kept; the literals' texts kept or blanked (their
// quotes stay), so that a comment or a message naming a call is no use of it.
QString withoutComments(QString text, LiteralTexts literals = LiteralTexts::keep);

// Every line of the C++ files under `root` (comments and literal texts blanked) that `flags` takes, given the file's
// path below `root`, as "folder/file:line: code", sorted; a file that cannot be read is listed as such.
QStringList sourceLinesWhere(const QString &root,
                             const std::function<bool(const QString &file, const QString &line)> &flags);
