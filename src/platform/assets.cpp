#include "platform/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

QString assetsRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("QEMBRA_ASSETS");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {exeDir + QStringLiteral("/assets"), exeDir + QStringLiteral("/../assets")}) {
        if (QFileInfo(candidate).isDir())
            return QDir(candidate).absolutePath();
    }
    return QDir(exeDir + QStringLiteral("/assets")).absolutePath();
}

QString assetPath(const QString &relativePath)
{
    QString relative = relativePath;
    if (relative.startsWith(QStringLiteral("assets/")))
        relative.remove(0, 7);
    return assetsRoot() + QLatin1Char('/') + relative;
}

QPixmap assetPixmap(const QString &relativePath)
{
    static QHash<QString, QPixmap> loaded;
    const auto found = loaded.constFind(relativePath);
    if (found != loaded.constEnd())
        return *found;
    // The format comes from the name: Qt's own guess asks every image plugin first, which loads them all
    // and costs the start several milliseconds.
    const QString path = assetPath(relativePath);
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QPixmap picture = QPixmap::fromImage(reader.read());
    loaded.insert(relativePath, picture);
    return picture;
}
