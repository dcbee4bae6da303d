/*
 * Sorts the picture paths of a label into web addresses, data addresses and local files, and
 * applies that to the whole label. Both label-wide functions go through forEachLabelPictureKey
 * with a small visitor: one rewrites relative file paths in place, the other gathers the paths
 * into a set. They read element types leniently, so an element with an unusable type does not stop
 * the walk.
 */
#include "model/label_picture_path.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"

#include <QDir>

namespace {

void resolveTextKey(Json &map, const char *key, const QDir &folder)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return;
    const QString path = toQString(it->get_ref<const std::string &>());
    // The path is trimmed here as well as in the test, since leading blanks would otherwise end up
    // inside the joined path. With the folder /a/b, "../c.png" becomes /a/c.png.
    if (labelImagePathIsRelativeFile(path))
        *it = toStdString(QDir::cleanPath(folder.absoluteFilePath(path.trimmed())));
}

void addTextKey(QSet<QString> &paths, const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return;
    const QString path = toQString(it->get_ref<const std::string &>()).trimmed();
    if (!path.isEmpty())
        paths.insert(path);
}

} // namespace

// Data addresses can be long: their kind is told from the start without copying or lower-casing them.
bool labelImagePathIsRemote(const QString &path)
{
    const QStringView text = QStringView(path).trimmed();
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool labelImagePathIsDataAddress(const QString &path)
{
    return QStringView(path).trimmed().startsWith(QLatin1String("data:image"), Qt::CaseInsensitive);
}

bool labelImagePathIsRelativeFile(const QString &path)
{
    const QString trimmed = path.trimmed();
    // Web and data addresses must be ruled out first, because QDir takes both for relative paths.
    return !trimmed.isEmpty() && !labelImagePathIsRemote(trimmed) && !labelImagePathIsDataAddress(trimmed)
           && QDir::isRelativePath(trimmed);
}

bool isLabelImageElement(const Json &entry, ElementTypeReading reading)
{
    if (!entry.is_object())
        return false;
    // Strict reading goes through labelElementKind, which may throw on the type; lenient reading
    // hands over the raw value, so an unsuitable one merely fails to match Image.
    const ElementKind kind = reading == ElementTypeReading::Strict ? labelElementKind(entry)
                                                                   : elementKindOfValue(findMapValue(entry, "type"));
    return kind == ElementKind::Image;
}

// Paths that are already absolute are passed over, so a second run changes nothing, even with
// another folder.
void resolveLabelPicturePaths(Json &label, const QString &folder)
{
    const QDir base(folder);
    forEachLabelPictureKey(label, ElementTypeReading::Lenient,
                           [&base](Json &map, const char *key) { resolveTextKey(map, key, base); });
}

QSet<QString> labelPicturePaths(const Json &label)
{
    QSet<QString> paths;
    forEachLabelPictureKey(label, ElementTypeReading::Lenient,
                           [&paths](const Json &map, const char *key) { addTextKey(paths, map, key); });
    return paths;
}
