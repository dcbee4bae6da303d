#pragma once

#include <QHash>
#include <QString>

// Font files of `folder` by file name, each with the family of its first face, when the system's font
// matching keeps a valid cache of that folder: the folder is then made known to it from the cache, which
// reads no font file. Empty where there is no such cache (none written yet, the folder changed since, or a
// platform without one); the caller then registers the files itself.
QHash<QString, QString> cachedFontFolderFamilies(const QString &folder);
