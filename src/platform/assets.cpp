#include "platform/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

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
    const QPixmap picture(assetPath(relativePath));
    loaded.insert(relativePath, picture);
    return picture;
}
