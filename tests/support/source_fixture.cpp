#include "support/source_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool writeSourceFixture(const QString &root, const QString &path, const QByteArray &text)
{
    const QDir dir(root);
    if (!dir.mkpath(QFileInfo(path).path()))
        return false;
    QFile file(dir.filePath(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
