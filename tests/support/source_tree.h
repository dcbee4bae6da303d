#pragma once

#include <QByteArray>
#include <QString>

// Writes `text` into `file`, a path below `root`, making its folders: a one-file source tree for the guard
// tests that read the program's sources.
bool writeSourceTreeFile(const QString &root, const QString &file, const QByteArray &text);
