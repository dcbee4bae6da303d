#pragma once

#include <QByteArray>
#include <QString>

// Writes `text` as the file `path` below `root`, making its folders; false when it cannot. Guard tests of the
// source tree run their checks on such small trees.
bool writeSourceFixture(const QString &root, const QString &path, const QByteArray &text);
