#include "platform/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace {

bool holdsAssets(const QString &folder)
{
    return QFileInfo(folder + QStringLiteral("/translations")).isDir();
}

// The nearest "assets" holding the translations beside the executable or above it, else "assets" beside it.
QString assetsBesideOrAboveExecutable()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    QDir folder(exeDir);
    do {
        const QString candidate = folder.filePath(QStringLiteral("assets"));
        if (holdsAssets(candidate))
            return QDir(candidate).absolutePath();
    } while (folder.cdUp());
    return QDir(exeDir + QStringLiteral("/assets")).absolutePath();
}

} // namespace

QString assetsRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("QEMBRA_ASSETS");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    // Looked for once: the executable stays where it is.
    static const QString found = assetsBesideOrAboveExecutable();
    return found;
}

std::optional<QString> assetsNotFound()
{
    const QString root = assetsRoot();
    if (holdsAssets(root))
        return std::nullopt;
    return qEnvironmentVariableIsEmpty("QEMBRA_ASSETS")
               ? QStringLiteral("No assets (translations, fonts) were found beside %1 or in a folder above it: set "
                                "QEMBRA_ASSETS to the build's assets folder.")
                     .arg(QCoreApplication::applicationDirPath())
               : QStringLiteral("No assets (translations, fonts) are in %1, which QEMBRA_ASSETS names.").arg(root);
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
